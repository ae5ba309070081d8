#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class SpinEdit;

// ts1, the page "Options-": the chart's spans and what it shows.
class OptionsPage : public QWidget {
    Q_OBJECT

public:
    OptionsPage();

    QGroupBox* grpXY = nullptr;
    QLabel* lblXMin = nullptr;
    QLabel* lblXMax = nullptr;
    QLabel* lblYMin = nullptr;
    QLabel* lblYMax = nullptr;
    SpinEdit* NumXMin = nullptr;
    SpinEdit* NumXMax = nullptr;
    SpinEdit* NumYMin = nullptr;
    SpinEdit* NumYMax = nullptr;
    // Opens the meter's port dialog.
    QPushButton* btnPort = nullptr;
    // The language of the program's texts; each entry is named in its own language.
    QLabel* lblLanguage = nullptr;
    QComboBox* cmbLanguage = nullptr;
    QGroupBox* grpLineType = nullptr;
    QLabel* lblLineWidth = nullptr;
    QCheckBox* chkMarker = nullptr;
    QCheckBox* chkTrack = nullptr;
    QCheckBox* chkTrack2 = nullptr;
    QCheckBox* chkCour = nullptr;
    SpinEdit* NumLineWidth = nullptr;
};
