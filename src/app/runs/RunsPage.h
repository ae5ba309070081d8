#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class RunInfoFields;

// The "Runs" page: the next run's information at the left; the catalogue's list of runs with its
// search box and filters (date range, profile, verdict); and the actions on the selected runs. Where a
// plant catalogue is set up, the "Plant" switch below the actions lists every station's runs, and the
// station list beside it narrows them to one station's.
// It only holds the controls; RunsView fills and wires them.
class RunsPage : public QWidget {
    Q_OBJECT

public:
    RunsPage();
    // The placeholders, tooltips and filter items in the language in use.
    void ShowTexts();

    RunInfoFields* grpRunInfo = nullptr;
    QLineEdit* edtRunSearch = nullptr;
    // The date range; the earliest date stands for "no limit" and shows as "any".
    QDateEdit* dtpRunsFrom = nullptr;
    QDateEdit* dtpRunsTo = nullptr;
    QComboBox* cmbRunsProfile = nullptr;
    QComboBox* cmbRunsVerdict = nullptr;
    QTableView* grdRuns = nullptr;
    QPushButton* btnRunReference = nullptr;
    QPushButton* btnRunReport = nullptr;
    QPushButton* btnRunOverlay = nullptr;
    QPushButton* btnRunEdit = nullptr;
    QPushButton* btnRunTrend = nullptr;
    QPushButton* btnRunsFolder = nullptr;
    // Both hidden until the view finds a plant catalogue; the station list shows with the plant's list.
    QCheckBox* chkPlant = nullptr;
    QComboBox* cmbRunsStation = nullptr;
};
