#include "app/window/Form1.h"

#include "app/chart/ChartView.h"
#include "app/chart/RunOverlays.h"
#include "app/grid/GridView.h"
#include "app/meter/MeterLink.h"
#include "app/runs/RunsView.h"
#include "app/window/AnalysisPage.h"
#include "app/window/AnalysisView.h"
#include "app/window/CoalescingSaver.h"
#include "app/window/CurveFileDialogs.h"
#include "app/window/ErrorBox.h"
#include "app/window/KeyboardReturn.h"
#include "app/window/Language.h"
#include "app/window/NormChoice.h"
#include "app/window/OptionsPage.h"
#include "app/window/PortOffer.h"
#include "app/window/ProfilePage.h"
#include "app/window/ProfileTransferRun.h"
#include "app/window/SidePanel.h"
#include "app/window/SpinEdit.h"
#include "app/window/StatusLine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#ifdef THERMOGRAPH_PLANT_CATALOGUE
#include "app/catalogue/PlantCatalogue.h"
#endif

namespace {

// Changes within about a second make one save.
constexpr int SaveDelayMilliseconds = 1000;

} // namespace

TForm1::TForm1(const AppFiles& files, QWidget* parent, ArchiveDisk archiveDisk)
    : QMainWindow(parent), Files(files), firstInstalledStart(IsFirstInstalledStart(files)),
      meter(std::make_unique<MeterLink>(
          SessionSetup{files.SettingsFile, files.RunArchiveFolder, std::move(archiveDisk)})),
      tableFile(std::make_shared<ProfileTableFile>(files.ProfileTableFile)),
      language(std::make_unique<LanguageSwitch>()) {
    CreateControls();
    settingsSaver =
        std::make_unique<CoalescingSaver>([this] { return SettingsSnapshot(); }, SaveDelayMilliseconds);
    tableSaver = std::make_unique<CoalescingSaver>([this] { return TableSnapshot(); }, SaveDelayMilliseconds);
    dialogs = std::make_unique<CurveFileDialogs>(*this, files.ExecutableFolder, files.RunArchiveFolder);
    ConnectHandlers();
    ConnectMeterAnswers();
    new KeyboardReturn(*this);
    iPlot1->SetStartUpAxes();
}

// A transfer's bar goes first, then the analysis' chart items, then the meter's session (which
// ends the archive and closes the port on its own thread), then the controls with the window.
// The chart and the grid, going last, must no longer reach the analysis.
TForm1::~TForm1() {
    iPlot1->disconnect(this);
    ts2->Grid->model()->disconnect(this);
}

// Every handler runs guarded: an error it raises is shown and the program goes on; the status
// line shows the outcome.
void TForm1::ConnectHandlers() {
    const auto guarded = [this](void (TForm1::*handler)()) {
        return [this, handler] {
            RunGuarded([this, handler] { (this->*handler)(); });
            UpdateStatus();
        };
    };
    connect(ts1->NumXMax, &SpinEdit::Changed, this, guarded(&TForm1::NumXMaxChange));
    connect(ts1->NumYMin, &SpinEdit::Changed, this, guarded(&TForm1::NumYMinChange));
    connect(ts1->NumYMax, &SpinEdit::Changed, this, guarded(&TForm1::NumYMaxChange));
    connect(ts1->NumLineWidth, &SpinEdit::Changed, this, guarded(&TForm1::NumLineWidthChange));
    // A check box's handler runs whenever its state changes, by the user or from code.
    connect(ts1->chkMarker, &QCheckBox::toggled, this, guarded(&TForm1::chkMarkerClick));
    connect(ts1->chkTrack, &QCheckBox::toggled, this, guarded(&TForm1::chkTrackClick));
    connect(ts1->chkTrack2, &QCheckBox::toggled, this, guarded(&TForm1::chkTrack2Click));
    connect(ts1->chkCour, &QCheckBox::toggled, this, guarded(&TForm1::chkCourClick));
    connect(pnl2->btnPrint, &QPushButton::clicked, this, guarded(&TForm1::btnPrintClick));
    connect(pnl2->btnPrintReport, &QPushButton::clicked, this, guarded(&TForm1::btnPrintReportClick));
    connect(pnl2->btnSaveFile, &QPushButton::clicked, this, guarded(&TForm1::btnSaveFileClick));
    connect(pnl2->btnOpenFile, &QPushButton::clicked, this, guarded(&TForm1::btnOpenFileClick));
    connect(ts2->btnAdd, &QPushButton::clicked, this, guarded(&TForm1::btnAddClick));
    connect(ts2->btnDel, &QPushButton::clicked, this, guarded(&TForm1::btnDelClick));
    connect(ts2->btnUpLoad, &QPushButton::clicked, this, guarded(&TForm1::btnUpLoadClick));
    connect(ts2->btnDownLoad, &QPushButton::clicked, this, guarded(&TForm1::btnDownLoadClick));
    connect(pnl2->btnHelp, &QPushButton::clicked, this, guarded(&TForm1::btnHelpClick));
    connect(pnl2->btnExit, &QPushButton::clicked, this, guarded(&TForm1::btnExitClick));
    connect(ts1->btnPort, &QPushButton::clicked, this, guarded(&TForm1::ChoosePort));
    connect(ts1->cmbLanguage, qOverload<int>(&QComboBox::currentIndexChanged), this,
            guarded(&TForm1::cmbLanguageChange));
    connect(stbStatus, &StatusLine::ConnectionClicked, this, guarded(&TForm1::ChoosePort));
    // Only the user's click runs the handler; the recording loop pops the button up from code.
    connect(pnl2->btnRun, &QToolButton::clicked, this, guarded(&TForm1::btnRunClick));
    // Its Alt+R runs the handler as a click would, but leaves the button as it is (only
    // the mouse moves it up or down); so the button's own mnemonic gives way to this shortcut.
    pnl2->btnRun->setShortcut(QKeySequence());
    auto* runKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_R), this);
    runKey->setObjectName(QStringLiteral("btnRunShortcut"));
    connect(runKey, &QShortcut::activated, this, guarded(&TForm1::btnRunClick));
    connect(tmrData, &QTimer::timeout, this, guarded(&TForm1::tmrDataTimer));
    connect(tmrReconnect, &QTimer::timeout, this, guarded(&TForm1::tmrReconnectTimer));
    ts2->Grid->KeyFilter = [this](char32_t& key) { RunGuarded([this, &key] { GridKeyPress(key); }); };
    ConnectAnalysisHandlers();
    ConnectRunsHandlers();
}

// The session's answers are applied on this thread as they arrive; each runs guarded.
void TForm1::ConnectMeterAnswers() {
    connect(meter.get(), &MeterLink::TickDone, this, &TForm1::ApplyTickReport);
    connect(meter.get(), &MeterLink::RunDone, this, &TForm1::ApplyRunReport);
    connect(meter.get(), &MeterLink::StepDone, this, &TForm1::ApplyStepReport);
    const auto showFacts = [this](const SessionFacts& newFacts) {
        ApplyFacts(newFacts);
        UpdateStatus();
    };
    connect(meter.get(), &MeterLink::Reconnected, this, showFacts);
    connect(meter.get(), &MeterLink::RunEnded, this, showFacts);
    connect(meter.get(), &MeterLink::ArchiveChanged, this, [this](const ArchiveFacts& archive) {
        RunGuarded([&] { ApplyArchiveFacts(archive); });
        UpdateStatus();
    });
}
