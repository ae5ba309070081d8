#pragma once

#include "analysis/SpecFile.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

// The editor of a spec's limits: a Min and a Max per limited figure and the peak difference's Max,
// and the button that saves them. It only shows and holds values; the window saves.
class SpecLimitsDialog : public QDialog {
    Q_OBJECT

public:
    SpecLimitsDialog(const ProcessSpec& spec, QWidget* parent = nullptr);

    QTableWidget* grdLimits = nullptr;
    QPushButton* btnSaveSpec = nullptr;

    // The spec with the editor's limits. A cell that holds no number raises ESpecFileError naming it.
    ProcessSpec EditedSpec() const;

private:
    const ProcessSpec spec;
};
