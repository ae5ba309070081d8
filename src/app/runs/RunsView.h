#pragma once

#include "analysis/ProcessWindow.h"
#include "catalogue/RunInfo.h"
#include "recording/ArchiveWriter.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CatalogueWatch;
struct CatalogueEntry;
class CatalogueWorker;
class RunCatalogue;
class PlantRunsList;
class RunListSource;
class RunTrendWindow;
class RunsPage;
class RunsTableModel;
struct RefreshReport;

// The Runs page at work: the catalogue's worker (refresh at start, a run catalogued when it ends, an
// edited run's information), the window's reading connection and the list's model over it, which
// follows the filters and every change another connection commits (a "--tag" from a script). The
// actions on the selected runs that need the window (open, reference, report, overlay) are signals.
class RunsView : public QObject {
    Q_OBJECT

public:
    RunsView(RunsPage& page, std::string runsFolder, std::string settingsFile);
    ~RunsView() override;

    // Brings the catalogue up to date on the worker; the list fills once that has been done. Without
    // the run archive's folder yet, the first run that names its file starts it.
    void Start();
    // The information of the run that Run starts now; it is written beside the run's file once the
    // archive names it.
    void RunStarts(const RunInfo& info, const std::string& lastRunBefore);
    // Follows the run archive: the run's file, once named, gets the information; once ended and
    // written, it is catalogued.
    void FollowArchive(const ArchiveFacts& archive);

    RunsTableModel& Model() { return *model; }
    // The list reads the catalogue (the first refresh has ended).
    bool Ready() const { return source != nullptr; }
    // The run files of the selected rows, in the list's order (of the plant list: the files they open
    // from).
    QStringList SelectedRuns();

    // The norm the trend's limits come from: the one in force in the window.
    std::function<std::optional<ProcessNorm>()> NormInForce = [] { return std::optional<ProcessNorm>(); };
    // The trend's window; none before "Trend…" first opened it.
    RunTrendWindow* Trend() const { return trend.get(); }

    // The page's buttons.
    void EditSelectedInfo();
    void AddFolder();
    void ShowTrend();

signals:
    void OpenRun(const QString& runFile);
    void UseAsReference(const QString& runFile);
    void ReportRun(const QString& runFile);
    void OverlayRuns(const QStringList& runFiles);
    // The catalogue has taken a run as it is now on the disk: one that ended, or whose information
    // was edited.
    void RunCatalogued(const QString& runFile);

private:
    void ApplyFilters();
    void OpenReader(const RefreshReport& report);
    QString CurrentRun();
    QString RunFileOf(const CatalogueEntry& entry);
    // Runs the handler in the error box's wrapper; a plant database that fails in it takes the list
    // back to the station's own runs first.
    void Guarded(const std::function<void()>& handler);
    RunListSource* ListSource() const;
#ifdef THERMOGRAPH_PLANT_CATALOGUE
    void SwitchPlant(bool on);
    void ChooseStation();
    void LeavePlant();
#endif

    RunsPage& page;
    const std::string runsFolder;
    const std::string settingsFile;
    std::unique_ptr<CatalogueWorker> worker;
    std::unique_ptr<RunCatalogue> reader;
    std::unique_ptr<RunListSource> source;
    std::unique_ptr<CatalogueWatch> watch;
    RunsTableModel* model = nullptr;
    std::unique_ptr<RunTrendWindow> trend;
#ifdef THERMOGRAPH_PLANT_CATALOGUE
    std::unique_ptr<PlantRunsList> plant;
#endif
    // The information taken at Run, waiting for the archive to name the run's file.
    std::optional<RunInfo> startingInfo;
    std::string lastRunBeforeStart;
    // The run being recorded, with its information, until it is catalogued.
    std::optional<std::pair<std::string, RunInfo>> recordingRun;
};
