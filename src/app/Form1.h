#pragma once

#include "analysis/CurveAnalysis.h"
#include "app/AppFiles.h"
#include "curves/RunArchiver.h"
#include "meter/CommPort.h"
#include "meter/MeterConnection.h"
#include "meter/MeterTick.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class AnalysisPage;
class ChartAnalysisMarks;
class ChartView;
class MeterWorker;
template <typename T> class Outcome;
class TransferProgress;
class GridView;
class ProfileOverlay;
class ReferenceRun;
class SpinEdit;
class ShadowLabel;
class StatusLine;
class ValueDisplay;
class QAbstractButton;
class QCheckBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;

// The program's one window. Its controls are public fields named as in the window
// design so that the handlers (and the tests) reach them by name; every control also
// carries its field name as its object name.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(const AppFiles& files = AppFiles::ForThisExecutable(), QWidget* parent = nullptr);
    ~TForm1() override;

    // --- controls -------------------------------------------------------------------------
    ChartView* iPlot1 = nullptr;
    QCheckBox* Record = nullptr;
    QTabWidget* pgcSetting = nullptr;
    QWidget* ts1 = nullptr;
    QGroupBox* grpXY = nullptr;
    QLabel* lblXMin = nullptr;
    QLabel* lblXMax = nullptr;
    QLabel* lblYMin = nullptr;
    QLabel* lblYMax = nullptr;
    SpinEdit* NumXMin = nullptr;
    SpinEdit* NumXMax = nullptr;
    SpinEdit* NumYMin = nullptr;
    SpinEdit* NumYMax = nullptr;
    QGroupBox* grpLineType = nullptr;
    QLabel* lblLineWidth = nullptr;
    QCheckBox* chkMarker = nullptr;
    QCheckBox* chkTrack = nullptr;
    QCheckBox* chkTrack2 = nullptr;
    QCheckBox* chkCour = nullptr;
    SpinEdit* NumLineWidth = nullptr;
    QWidget* ts2 = nullptr;
    GridView* Grid = nullptr;
    QGroupBox* grpTm520 = nullptr;
    QLabel* lblSlop = nullptr;
    QLabel* lbl1 = nullptr;
    QLabel* lbl2 = nullptr;
    QLabel* lblTemp = nullptr;
    QLabel* lblTime = nullptr;
    QPushButton* btnUpLoad = nullptr;
    QPushButton* btnDownLoad = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDel = nullptr;
    QFrame* pnl1 = nullptr;
    QLabel* Image1 = nullptr;
    ShadowLabel* iLabel1 = nullptr;
    ShadowLabel* iLabel2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label2 = nullptr;
    QFrame* pnl2 = nullptr;
    QGroupBox* grpTemp = nullptr;
    QPushButton* btnOpenFile = nullptr;
    QPushButton* btnSaveFile = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnHelp = nullptr;
    QLabel* lblCurTemp = nullptr;
    QLabel* lblPv1 = nullptr;
    ValueDisplay* edtPv1 = nullptr;
    QLabel* lblPv2 = nullptr;
    ValueDisplay* edtPv2 = nullptr;
    QToolButton* btnRun = nullptr;
    QPushButton* btnExit = nullptr;
    QProgressBar* pb1 = nullptr;
    QTimer* tmrData = nullptr;
    // Tries every 2 s to open the meter's port again while it is not open.
    QTimer* tmrReconnect = nullptr;
    StatusLine* stbStatus = nullptr;
    // Built on first use (OpenFileDialog, SaveFileDialog): building them slows the start.
    QFileDialog* dlgOpenFile = nullptr;
    QFileDialog* dlgSaveFile = nullptr;
    AnalysisPage* ts3 = nullptr;
    // The page tabs' icons: ts1 shows icon 0, ts2 icon 2, ts3 icon 1.
    QList<QIcon> iml1;

    QFileDialog& OpenFileDialog();
    QFileDialog& SaveFileDialog();

    // --- state ----------------------------------------------------------------------------
    double ElapsedSeconds = 0;
    // The meter's port, owned by its worker thread: every exchange is posted to it.
    std::unique_ptr<MeterWorker> Meter;
    std::int32_t StopCountdown = 0;
    // The curve file the chart's curves were last opened from or saved to; empty for a
    // recording not saved. The run report names it.
    std::string CurveFileShown;
    const AppFiles Files;

    // --- start-up and shutdown (Form1Startup.cpp) -----------------------------------------
    void FormShow();
    // Returns false when a step failed (the window then stays open).
    bool FormClose();
    void LoadSettings();
    void SaveSettings();
    void OpenMeterPort();
    void btnExitClick();
    void btnHelpClick();

    // --- recording loop (Form1Recording.cpp) ----------------------------------------------
    void btnRunClick();
    // tmrData's tick: posts the tick's polls, unless an exchange is still in progress.
    void tmrDataTimer();
    // The recording stops for good on the tick that brings StopCountdown to this.
    static constexpr std::int32_t TailTicks = 45;

    // --- status line, reconnect and run archive (Form1Status.cpp) -------------------------
    // Shows what the window is doing in the status line and the curve file in the caption.
    void UpdateStatus();
    // One silent try to open the meter's port again.
    void tmrReconnectTimer();
    // Start-up step: repairs the runs that a crash interrupted.
    void RecoverInterruptedRuns();

    // --- chart options, printing and curve files (Form1Chart.cpp) -------------------------
    // Constructor step: the chart's axes (X 0..361 s in days with "nn:ss" labels, Y 0..400).
    void SetUpChartAxes();
    void NumXMaxChange();
    void NumYMinChange();
    void NumYMaxChange();
    void NumLineWidthChange();
    void chkMarkerClick();
    void chkTrackClick();
    void chkTrack2Click();
    void chkCourClick();
    void btnPrintClick();
    // Saves the curves in the format of the dialog's filter, or of the typed extension.
    void btnSaveFileClick();
    void btnOpenFileClick();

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
    void AnalysisThresholdChange();
    // Takes in the chart's new points and shows the analysis on the page and the chart.
    void RefreshAnalysis();
    void chkPeaksClick();
    void chkLiquidusClick();
    void chkProfileClick();
    // Draws the profile of the grid's current row from the first Line1 temperature.
    void RefreshProfileOverlay();
    void btnReferenceClick();
    // Opens the curve file as the reference run; a failure keeps the previous one.
    void LoadReference(const std::string& path);
    void btnClearReferenceClick();
    CurveAnalysis CurrentAnalysis() const { return analyzer.Result(); }
    const ChartAnalysisMarks& AnalysisMarks() const { return *analysisMarks; }
    const ProfileOverlay& Overlay() const { return *profileOverlay; }
    const ReferenceRun& Reference() const { return *referenceRun; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Recording (Form1Recording.cpp): the results of a run command and of a tick's polls.
    void ApplyRunState(bool run, const Outcome<bool>& accepted,
                       const std::optional<std::string>& archiveFailure);
    // A tick's polls, or none when the port was not open.
    void ApplyTick(double x, const std::optional<MeterTick>& tick);
    void ApplyPolls(double x, const MeterTick& tick);
    // ApplyTick, guarded so that a failing port shows one error box, not one a second.
    void RunTick(double x, const std::optional<MeterTick>& tick);
    // The chart's rows since the last tick go to the run archive; the failure, if any.
    std::optional<std::string> ArchiveTick();

    // Transfers (Form1Profile.cpp): 24 steps, each one exchange posted after the previous result.
    // A step's exchange delivers a poll's value or a write's acknowledgement (as 0), nothing when
    // the meter refused or did not answer; the steps that delivered nothing are reported at the end.
    using StepExchange = std::function<std::optional<std::int32_t>(TCommPort&)>;
    using StepExchangeFor = std::function<StepExchange(int step)>;
    using StepStore = std::function<void(int step, std::int32_t value)>;
    using TransferFinish = std::function<void(const std::vector<int>& unansweredSteps)>;
    struct Transfer {
        int Number;
        std::unique_ptr<TransferProgress> Progress;
        StepExchangeFor ExchangeFor;
        StepStore Store;
        TransferFinish Finish;
        std::vector<int> Unanswered;
    };
    void BeginTransfer(StepExchangeFor exchangeFor, StepStore store, TransferFinish finish);
    void PostTransferStep(int step);
    void EndTransfer();
    // While a run command or a transfer is under way, the buttons that would start another
    // exchange are disabled; afterwards they are as they were.
    void BeginMeterOperation(bool includingRun);
    void EndMeterOperation();
    std::vector<QAbstractButton*> MeterButtons() const;

    void CreateControls();
    void CreateHeaderStrip(QWidget* client);
    void CreateSidePanel(QWidget* client);
    void CreateSettingPages(QWidget* client);
    void ArrangeAlignedControls(QWidget* client);
    void WidenLabelsToTheirText();
    void SetFocusOrder();
    void ConnectHandlers();
    void CreateAnalysisPage();
    void ConnectAnalysisHandlers();
    // The curve file the user picks in dlgOpenFile; nothing when the dialog is cancelled.
    std::optional<std::string> ChooseCurveFileToOpen();
    std::map<std::string, std::string> ReadPortMap() const;
    // Runs a handler; a serial port error it raises also closes the port and starts the retries.
    void NoticingLostPort(const std::function<void()>& handler);
    void LoseMeterPort(const ECommError& error);
    // Null points at x for the lines that have no point of this tick yet (the line breaks there).
    void AddGapPoints(double x);
    // Raises the archive's failure, so that it is shown once, after the handler's work.
    static void ReportArchiveFailure(const std::optional<std::string>& failure);
    // Runs step on the run archive on the meter's thread and waits for it; the failure, if any.
    std::optional<std::string> OnArchive(const std::function<bool(RunArchiver&)>& step);
    // What the status line shows of the connection and the archive, which live on the meter's
    // thread: copied there after each step (NoteMeterSide), read here (MeterSide).
    struct MeterSideFacts {
        std::string PortName;
        std::string Device;
        bool Connected = false;
        std::string Failure;
        std::string ArchiveFile;
        std::vector<std::string> RecoveredRuns;
        std::string ArchiveFailure;
    };
    void NoteMeterSide();
    MeterSideFacts MeterSide() const;

    bool shown = false;
    // Set when the profile table file raised while loading: the next save first keeps
    // that file aside, so that a partly loaded grid never silently replaces it.
    bool tableFileUnreadable = false;
    bool tickErrorBoxOpen = false;
    ChartAnalyzer analyzer;
    std::optional<CurveAnalysis> referenceAnalysis;
    std::unique_ptr<ChartAnalysisMarks> analysisMarks;
    std::unique_ptr<ProfileOverlay> profileOverlay;
    std::unique_ptr<ReferenceRun> referenceRun;
    // Used on the meter thread only, like the port it opens.
    std::unique_ptr<MeterConnection> meterConnection;
    RunArchiver runArchiver;
    mutable std::mutex meterSideMutex;
    MeterSideFacts meterSide;
    std::unique_ptr<Transfer> transfer;
    int transferNumber = 0;
    std::vector<bool> buttonsBeforeOperation;
};
