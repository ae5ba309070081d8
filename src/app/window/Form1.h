#pragma once

#include "analysis/AnalysisSettings.h"
#include "analysis/ProcessWindow.h"
#include "app/meter/SessionReports.h"
#include "app/window/AppFiles.h"
#include "base/LatestJobWorker.h"
#include "base/TextPattern.h"
#include "profile/ProfileTableFile.h"
#include "recording/ArchiveWriter.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AnalysisPage;
class AnalysisView;
class ChartView;
class CoalescingSaver;
class CurveFileDialogs;
class HeaderStrip;
class LanguageSwitch;
class MeterLink;
class PlantCatalogue;
class OptionsPage;
class ProfilePage;
class ProfileTransferRun;
class RunOverlays;
class RunsPage;
class RunsView;
class SidePanel;
class NormChoice;
class StatusLine;
class QAbstractButton;
class QCheckBox;
class QFileDialog;
class QProgressBar;
class QTabWidget;
class QTimer;
struct RunReport;

// The program's one window: it assembles the design's controls, wires them to the parts that do
// the work (the meter's session, the chart, the grid, the analysis) and shows what they report.
// The controls are grouped by the panel or page they sit on; every one carries its design name
// as its object name.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(const AppFiles& files = AppFiles::ForThisExecutable(), QWidget* parent = nullptr,
                    ArchiveDisk archiveDisk = AppendToDisk);
    ~TForm1() override;

    // --- controls -------------------------------------------------------------------------
    ChartView* iPlot1 = nullptr;
    QCheckBox* Record = nullptr;
    HeaderStrip* pnl1 = nullptr;
    SidePanel* pnl2 = nullptr;
    QTabWidget* pgcSetting = nullptr;
    OptionsPage* ts1 = nullptr;
    ProfilePage* ts2 = nullptr;
    AnalysisPage* ts3 = nullptr;
    RunsPage* ts4 = nullptr;
    QProgressBar* pb1 = nullptr;
    QTimer* tmrData = nullptr;
    // Tries every 2 s to open the meter's port again while it is not open.
    QTimer* tmrReconnect = nullptr;
    StatusLine* stbStatus = nullptr;
    // The page tabs' icons: ts1 shows icon 0, ts2 icon 2, ts3 and ts4 icon 1.
    QList<QIcon> iml1;

    // The file dialogs dlgOpenFile and dlgSaveFile, built on first use.
    QFileDialog& OpenFileDialog();
    QFileDialog& SaveFileDialog();

    // --- start-up and shutdown (Form1Startup.cpp) -----------------------------------------
    void FormShow();
    // Returns false when a step failed (the window then stays open).
    bool FormClose();
    void LoadSettings();
    // Saves both files at once (at close), after any save under way in the background.
    void SaveSettings();
    void OpenMeterPort();
    void btnExitClick();
    void btnHelpClick();

    // --- recording loop (Form1Recording.cpp) ----------------------------------------------
    void btnRunClick();
    // tmrData's tick: asks the meter's session for a tick, unless an exchange is still under way.
    void tmrDataTimer();
    // What the meter's session last reported: the port, the run and its archive.
    const SessionFacts& Session() const { return facts; }
    // The meter's side of the program (tests wait on it going idle).
    MeterLink& Meter() { return *meter; }

    // --- status line and reconnect (Form1Status.cpp) --------------------------------------
    // Shows what the window is doing in the status line and the curve file in the caption.
    void UpdateStatus();
    // One silent try to open the meter's port again.
    void tmrReconnectTimer();
    // Start-up step: repairs the runs that a crash interrupted.
    void RecoverInterruptedRuns();
    // The port dialog (Options page's "Port…", a click on the status line's port): a chosen port
    // is opened at once.
    void ChoosePort();
    // The first start of an installed copy: the port dialog is offered when no meter answers on COM1.
    void OfferPortChoice();

    // --- chart options, printing and curve files (Form1Chart.cpp) -------------------------
    void NumXMaxChange();
    void NumYMinChange();
    void NumYMaxChange();
    void NumLineWidthChange();
    void chkMarkerClick();
    void chkTrackClick();
    void chkTrack2Click();
    void chkCourClick();
    void btnPrintClick();
    // Prints the run report's page.
    void btnPrintReportClick();
    // Saves the curves in the format of the dialog's filter, or of the typed extension.
    void btnSaveFileClick();
    void btnOpenFileClick();
    // Replaces the chart's curves with the file's; the points read before a failure stay.
    void OpenCurveFileInChart(const std::string& path);
    // The curve file the chart's curves were last opened from or saved to; empty for a
    // recording not saved. The run report names it.
    const std::string& CurveFileShown() const { return curveFileShown; }

    // --- profile table and transfer (Form1Profile.cpp) ------------------------------------
    void LayoutProfileGrid();
    // Called for every character typed into the grid or its open editor; setting key to
    // 0 discards the character.
    void GridKeyPress(char32_t& key);
    void btnAddClick();
    void btnDelClick();
    void btnUpLoadClick();
    void btnDownLoadClick();

    // --- reflow analysis, profile overlay and reference run (Form1Analysis.cpp) ----------
    void btnReferenceClick();
    // Asks which preset to copy into the norm folder, and chooses the copy.
    void btnNewNormClick();
    // Opens the limits of the norm judged against for editing; a save replaces its file.
    void btnEditNormClick();
    AnalysisView& Analysis() { return *analysis; }
    NormChoice& Norms() { return *normChoice; }

    // --- language (Form1Language.cpp) -----------------------------------------------------
    // The Options page's chooser: the texts change at once and the choice is kept.
    void cmbLanguageChange();

    // --- run information and the Runs page (Form1Runs.cpp) --------------------------------
    RunsView& Runs() { return *runsView; }
    const RunOverlays& Overlays() const { return *overlays; }
    // Opens the run in the chart, then asks where to save its PDF report.
    void ReportRun(const std::string& runFile);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Building the window (Form1Layout.cpp).
    void CreateControls();
    void CreateSettingPages(QWidget* client);
    void ArrangeAlignedControls(QWidget* client);
    void SetFocusOrder();
    void ConnectHandlers();
    void ConnectMeterAnswers();
    void CreateAnalysisPage();
    void ShowPageTitles();
    // Reads "[Set] Language=" and shows the window in that language.
    void LoadLanguage();
    // Shows every text anew in the language now in use.
    void RetranslateUi();
    void CreateRunsPage();
    void ConnectRunsHandlers();
    // At Run: the entry with what the program records by itself, for the run's information file.
    void TakeRunInfo();
    void ConnectAnalysisHandlers();
    // From the end of start-up on, every change of a setting or of the table is saved shortly after.
    void ConnectSavers();
    // Snapshots of what the two files hold, each with its write, which may run on another thread.
    LatestJobWorker::Job SettingsSnapshot();
    LatestJobWorker::Job TableSnapshot();
    // A threshold set since start-up replaces the unreadable text that the file held for it.
    void ForgetReplacedThresholdTexts();

    // The meter session's answers (Form1Recording.cpp, Form1Profile.cpp, Form1Status.cpp).
    void ApplyRunReport(const RunCommandReport& report);
    void ApplyTickReport(const TickReport& report);
    void ApplyStepReport(const StepReport& report);
    // Keeps the facts, retries the port while it is away, and shows an archive failure once.
    void ApplyFacts(const SessionFacts& newFacts);
    void ApplyArchiveFacts(const ArchiveFacts& archive);
    // The tick's points on the chart and its readings in the value displays.
    void ShowTickPoints(const std::vector<TickRow>& rows);

    // While a run command or a transfer is under way, the buttons that would start another
    // exchange are disabled; afterwards they are as they were.
    void BeginMeterOperation(bool includingRun);
    void EndMeterOperation();
    std::vector<QAbstractButton*> MeterButtons() const;
    void SetFileAndTransferButtons(bool enabled);
    void EndTransfer();
    // The report on the chart's curves as they are now.
    RunReport CurrentRunReport() const;

    const AppFiles Files;
    // Known before anything saves the settings file.
    const bool firstInstalledStart;
    std::unique_ptr<MeterLink> meter;
    SessionFacts facts;
    std::string curveFileShown;
    // When the program started recording the chart's curves; none once a file replaced them.
    std::optional<std::time_t> recordingStart;
    std::unique_ptr<CurveFileDialogs> dialogs;
    bool shown = false;
    // Shared with the table's saves on the saver's thread.
    std::shared_ptr<ProfileTableFile> tableFile;
    // The thresholds' keys whose text in the settings file was no number and that no value has
    // replaced since: the file keeps their text.
    std::vector<UnreadableThreshold> keptThresholds;
    // What the last transfer did, shown while idle; empty when it said so in a box.
    std::optional<TextPattern> transferDone;
    bool tickErrorBoxOpen = false;
    // The archive failures shown in a box so far, so that each is shown once.
    int archiveFailuresShown = 0;
    std::unique_ptr<LanguageSwitch> language;
    // The language's text in the settings file, written back as it stands; empty while the file
    // has none and none was chosen, so that the file gains no key nobody asked for.
    std::string languageSetting;
    std::unique_ptr<AnalysisView> analysis;
    std::unique_ptr<NormChoice> normChoice;
    // The judgement of the last run that ended, for the status line, kept as data so that it shows
    // in the language in use; empty without a norm or while recording.
    std::optional<ProcessJudgement> runJudgement;
    std::unique_ptr<ProfileTransferRun> transfer;
    std::vector<bool> buttonsBeforeOperation;
    std::unique_ptr<RunsView> runsView;
    std::unique_ptr<RunOverlays> overlays;
#ifdef THERMOGRAPH_PLANT_CATALOGUE
    std::unique_ptr<PlantCatalogue> plantCatalogue;
#endif
    // Last, so that their threads end before what their snapshots were taken of.
    std::unique_ptr<CoalescingSaver> settingsSaver;
    std::unique_ptr<CoalescingSaver> tableSaver;
};
