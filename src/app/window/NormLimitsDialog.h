#pragma once

#include "analysis/NormFile.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

// The editor of a norm's limits: a Min and a Max per limited figure and the peak difference's Max,
// and the button that saves them. It only shows and holds values; the window saves.
class NormLimitsDialog : public QDialog {
    Q_OBJECT

public:
    NormLimitsDialog(const ProcessNorm& norm, QWidget* parent = nullptr);

    QTableWidget* grdLimits = nullptr;
    QPushButton* btnSaveNorm = nullptr;

    // The norm with the editor's limits. A cell that holds no number raises ENormFileError naming it.
    ProcessNorm EditedNorm() const;

private:
    const ProcessNorm norm;
};
