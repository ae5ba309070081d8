#pragma once

#include <QFrame>

class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class ValueDisplay;

// pnl2, the panel at the chart's right: the file buttons, the two current temperatures, Run
// and Exit.
class SidePanel : public QFrame {
    Q_OBJECT

public:
    explicit SidePanel(QWidget* parent);

    QGroupBox* grpTemp = nullptr;
    QPushButton* btnOpenFile = nullptr;
    QPushButton* btnSaveFile = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnPrintReport = nullptr;
    QPushButton* btnHelp = nullptr;
    QLabel* lblCurTemp = nullptr;
    QLabel* lblPv1 = nullptr;
    ValueDisplay* edtPv1 = nullptr;
    QLabel* lblPv2 = nullptr;
    ValueDisplay* edtPv2 = nullptr;
    QToolButton* btnRun = nullptr;
    QPushButton* btnExit = nullptr;
};
