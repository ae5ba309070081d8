#pragma once

#include "analysis/SpecFile.h"

#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;

// The Analysis page's spec controls: the chooser of the spec folder's files, "New from…", the
// editor of the limits with its save button, and the switch of the peak window's band. It only
// shows and holds values; SpecChoice does the work.
class SpecPanel : public QWidget {
    Q_OBJECT

public:
    explicit SpecPanel(QWidget* parent = nullptr);

    QComboBox* cmbSpec = nullptr;
    QPushButton* btnNewSpec = nullptr;
    QPushButton* btnSaveSpec = nullptr;
    QTableWidget* grdLimits = nullptr;
    QCheckBox* chkPeakWindow = nullptr;

    // The chooser's entries: "(no spec)" and the files; chosen is selected (none when empty or
    // not among them). Sends no change.
    void ShowSpecFiles(const std::vector<std::string>& files, const std::string& chosen);
    // The chosen file's name; empty for "(no spec)".
    std::string ChosenFile() const;

    // The spec's limits in the editor; without a spec it is empty and closed.
    void ShowLimits(const ProcessSpec* spec);
    // The spec with the editor's limits. A cell that holds no number raises ESpecFileError naming it.
    ProcessSpec EditedSpec(ProcessSpec spec) const;
};
