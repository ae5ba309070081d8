#include "app/Form1.h"

#include "app/AnalysisPage.h"
#include "app/ChartAnalysisMarks.h"
#include "app/ChartBackgroundCurves.h"
#include "app/ChartView.h"
#include "app/DesignFonts.h"
#include "app/ErrorBox.h"
#include "app/GridView.h"
#include "app/KeyboardReturn.h"
#include "app/MeterWorker.h"
#include "app/ShadowLabel.h"
#include "app/SpinEdit.h"
#include "app/StatusLine.h"
#include "app/TransferProgress.h"
#include "app/ValueDisplay.h"
#include "app/WorkAreaFit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

static void InitResources() {
    Q_INIT_RESOURCE(resources);
}

namespace {

template <typename Control>
Control* Placed(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    return control;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect place,
                  Qt::Alignment alignment = Qt::AlignLeft) {
    auto* label = Placed(new QLabel(text, parent), name, place.x(), place.y(), place.width(), place.height());
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// The program's own icons: an SVG icon is read when first drawn, where a style's standard
// icons are looked up and decoded when made, which slows the start.
QIcon Icon(const char* name) {
    return QIcon(QStringLiteral(":/icons/") + QLatin1String(name) + QStringLiteral(".svg"));
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect place,
                        const QIcon& icon) {
    auto* button = Placed(new QPushButton(icon, text, parent), name, place.x(), place.y(), place.width(),
                          place.height());
    button->setAutoDefault(false);
    return button;
}

SpinEdit* MakeSpinEdit(QWidget* parent, const char* name, QRect place, int value, int minimum, int maximum) {
    auto* editor = Placed(new SpinEdit(parent), name, place.x(), place.y(), place.width(), place.height());
    editor->SetLimits(minimum, maximum);
    editor->SetValueAsInt(value);
    return editor;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text, QRect place, bool checked) {
    auto* box =
        Placed(new QCheckBox(text, parent), name, place.x(), place.y(), place.width(), place.height());
    box->setChecked(checked);
    return box;
}

QFrame* MakePanel(QWidget* parent, const char* name, QRect place) {
    auto* panel = Placed(new QFrame(parent), name, place.x(), place.y(), place.width(), place.height());
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

// Lays out one row of a page or panel: the filling control takes what the fixed-width
// control at the right edge leaves.
void FillWithRightEdge(QWidget* container, QWidget* filling, QWidget* rightEdge, int rightWidth) {
    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(filling, 1);
    if (rightEdge != nullptr) {
        rightEdge->setFixedWidth(rightWidth);
        row->addWidget(rightEdge);
    }
}

} // namespace

TForm1::TForm1(const AppFiles& files, QWidget* parent)
    : QMainWindow(parent), Meter(std::make_unique<MeterWorker>()), Files(files),
      runArchiver(files.RunArchiveFolder) {
    // The connection works on the port, so it lives where the port is used.
    Meter->Call<bool>([this](TCommPort& port) {
        meterConnection = std::make_unique<MeterConnection>(port, "COM1", [this] { return ReadPortMap(); });
        return true;
    });
    CreateControls();
    ConnectHandlers();
    new KeyboardReturn(*this);
    SetUpChartAxes();
    ElapsedSeconds = 0;
}

// A transfer's bar goes first, then the analysis' chart items, then the meter's worker (which
// closes the port on its own thread), then the controls with the window. The chart and the grid,
// going last, must no longer reach the analysis.
TForm1::~TForm1() {
    iPlot1->disconnect(this);
    Grid->model()->disconnect(this);
}

void TForm1::CreateControls() {
    InitResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("温度曲线记录系统"));
    setFont(WindowFont());
    // A fixed border with a system menu and a minimize box, but no maximize box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Form1Client"));
    client->setGeometry(0, 0, 790, 585);
    setCentralWidget(client);

    iPlot1 = Placed(new ChartView(client), "iPlot1", 0, 59, 610, 364);
    Record = Placed(new QCheckBox(QStringLiteral("开始"), client), "Record", 690, 337, 49, 35);
    Record->hide();
    CreateSettingPages(client);
    CreateAnalysisPage();
    CreateHeaderStrip(client);
    CreateSidePanel(client);
    pb1 = Placed(new QProgressBar(client), "pb1", 467, 387, 321, 19);
    pb1->setRange(0, 100);
    pb1->setValue(0);
    pb1->hide();

    tmrData = new QTimer(this);
    tmrData->setObjectName(QStringLiteral("tmrData"));
    tmrData->setInterval(1000);
    tmrReconnect = new QTimer(this);
    tmrReconnect->setObjectName(QStringLiteral("tmrReconnect"));
    tmrReconnect->setInterval(2000);
    // Along the bottom edge, under the pages; the chart gives up the height.
    stbStatus = new StatusLine(this);
    setStatusBar(stbStatus);

    ArrangeAlignedControls(client);
    WidenLabelsToTheirText();
    SetFocusOrder();

    // The window with its frame fills the work area of its screen and cannot be resized.
    new WorkAreaFit(*this);
}

void TForm1::CreateHeaderStrip(QWidget* client) {
    pnl1 = MakePanel(client, "pnl1", {0, 0, 790, 59});
    pnl1->setFont(SimSun(11));
    Image1 = Placed(new QLabel(pnl1), "Image1", 11, 6, 98, 45);
    iLabel1 = Placed(new ShadowLabel(QStringLiteral("Thermograph Ltd."), pnl1), "iLabel1", 116, 5, 205, 18);
    iLabel1->setFont(SimSun(16, true));
    iLabel2 = Placed(new ShadowLabel(QStringLiteral("info@thermograph.example"), pnl1), "iLabel2", 115, 30,
                     198, 18);
    iLabel2->setFont(Arial(14));
    Label1 = MakeLabel(pnl1, "Label1", QStringLiteral("BGA REWORK   "), {347, 6, 133, 19});
    Label1->setFont(SimSun(19, true));
    Label3 =
        MakeLabel(pnl1, "Label3", QStringLiteral("Tel 000-0000000  Fax 000-0000000"), {313, 30, 276, 12});
    Label3->setFont(Arial(14));
    Label4 = MakeLabel(pnl1, "Label4", QString(47, QLatin1Char(' ')), {313, 44, 210, 12});
    Label4->setFont(SimSun(12));
    Label2 = MakeLabel(pnl1, "Label2", QStringLiteral("VER ：V1.1"), {650, 30, 66, 12});
    Label2->setFont(SimSun(14));
}

void TForm1::CreateSidePanel(QWidget* client) {
    pnl2 = MakePanel(client, "pnl2", {610, 59, 180, 364});
    grpTemp = Placed(new QGroupBox(QStringLiteral("Line"), pnl2), "grpTemp", 0, 0, 180, 364);
    btnOpenFile =
        MakeButton(grpTemp, "btnOpenFile", QStringLiteral("  Open  (&O)"), {14, 38, 153, 25}, Icon("open"));
    btnSaveFile =
        MakeButton(grpTemp, "btnSaveFile", QStringLiteral("  Save  (&S)"), {14, 68, 153, 25}, Icon("save"));
    btnPrint =
        MakeButton(grpTemp, "btnPrint", QStringLiteral("Print   (&P)"), {14, 98, 153, 25}, Icon("print"));
    btnHelp =
        MakeButton(grpTemp, "btnHelp", QStringLiteral("操作说明(&H)"), {14, 142, 153, 25}, Icon("help"));
    btnHelp->hide();
    lblCurTemp = MakeLabel(grpTemp, "lblCurTemp", QStringLiteral("Curr-Temp (℃)"), {22, 179, 161, 13},
                           Qt::AlignHCenter);
    lblCurTemp->setFont(SimSun(12));
    lblPv1 = MakeLabel(grpTemp, "lblPv1", QStringLiteral("Line1 "), {8, 198, 57, 13}, Qt::AlignRight);
    lblPv1->setFont(SimSun(12));
    edtPv1 = Placed(new ValueDisplay(QStringLiteral("0"), grpTemp), "edtPv1", 69, 195, 70, 19);
    edtPv1->setFont(MsSansSerif(11, true));
    lblPv2 = MakeLabel(grpTemp, "lblPv2", QStringLiteral("Line2 "), {10, 220, 55, 12}, Qt::AlignRight);
    lblPv2->setFont(SimSun(12));
    edtPv2 = Placed(new ValueDisplay(QStringLiteral("0"), grpTemp), "edtPv2", 69, 217, 70, 19);
    edtPv2->setFont(MsSansSerif(11, true));

    // A toggle that stays down while a recording runs; it never takes the keyboard focus.
    btnRun = Placed(new QToolButton(grpTemp), "btnRun", 14, 250, 155, 27);
    btnRun->setText(QStringLiteral("Run /Stop(&R)"));
    btnRun->setIcon(Icon("run"));
    btnRun->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnRun->setCheckable(true);
    btnRun->setChecked(false);
    btnRun->setFocusPolicy(Qt::NoFocus);

    btnExit = MakeButton(grpTemp, "btnExit", QStringLiteral("  Exit  "), {14, 281, 155, 25}, Icon("close"));
    btnExit->setFont(SimSun(12));
}

void TForm1::CreateSettingPages(QWidget* client) {
    iml1 = {Icon("detailview"), Icon("infoview"), Icon("listview")};

    pgcSetting = Placed(new QTabWidget(client), "pgcSetting", 0, 423, 790, 162);
    pgcSetting->setFont(SimSun(12));

    ts1 = new QWidget;
    ts1->setObjectName(QStringLiteral("ts1"));
    pgcSetting->addTab(ts1, iml1[0], QStringLiteral("Options-"));
    grpXY = Placed(new QGroupBox(QStringLiteral("X-Ysetup"), ts1), "grpXY", 0, 0, 403, 133);
    lblXMin =
        MakeLabel(grpXY, "lblXMin", QStringLiteral("X-maximal(分)："), {93, 138, 90, 12}, Qt::AlignRight);
    lblXMin->hide();
    lblXMax =
        MakeLabel(grpXY, "lblXMax", QStringLiteral("X-maximal(min )："), {12, 19, 149, 12}, Qt::AlignRight);
    lblYMin = MakeLabel(grpXY, "lblYMin", QStringLiteral("Y轴最小值(摄氏度)："), {69, 193, 114, 12},
                        Qt::AlignRight);
    lblYMin->hide();
    lblYMax =
        MakeLabel(grpXY, "lblYMax", QStringLiteral("Y-maximal(celsiu)："), {12, 43, 149, 12}, Qt::AlignRight);
    NumXMin = MakeSpinEdit(grpXY, "NumXMin", {188, 134, 57, 21}, 0, 0, 13);
    NumXMin->hide();
    NumXMin->setEnabled(false);
    NumXMin->setReadOnly(true);
    NumXMax = MakeSpinEdit(grpXY, "NumXMax", {166, 14, 57, 21}, 6, 1, 60);
    NumYMin = MakeSpinEdit(grpXY, "NumYMin", {188, 188, 57, 21}, 0, 0, 180);
    NumYMin->hide();
    NumYMax = MakeSpinEdit(grpXY, "NumYMax", {166, 39, 57, 21}, 400, 200, 500);

    grpLineType = Placed(new QGroupBox(QStringLiteral("Disp-Set"), ts1), "grpLineType", 403, 0, 379, 133);
    lblLineWidth =
        MakeLabel(grpLineType, "lblLineWidth", QStringLiteral("Widh："), {178, 35, 102, 12}, Qt::AlignRight);
    chkMarker = MakeCheckBox(grpLineType, "chkMarker", QStringLiteral("显示温度点"), {96, 89, 169, 17}, true);
    chkMarker->hide();
    chkTrack = MakeCheckBox(grpLineType, "chkTrack", QStringLiteral("DispLine1"), {17, 22, 170, 17}, true);
    chkTrack2 = MakeCheckBox(grpLineType, "chkTrack2", QStringLiteral("DispLino2"), {17, 40, 170, 17}, true);
    chkCour = MakeCheckBox(grpLineType, "chkCour", QStringLiteral("Analysis  "), {17, 58, 170, 17}, false);
    NumLineWidth = MakeSpinEdit(grpLineType, "NumLineWidth", {286, 30, 57, 21}, 2, 1, 3);

    ts2 = new QWidget;
    ts2->setObjectName(QStringLiteral("ts2"));
    pgcSetting->addTab(ts2, iml1[2], QStringLiteral("M-setup "));
    Grid = Placed(new GridView(ts2), "Grid", 0, 0, 459, 133);
    Grid->setFont(Arial(13));
    grpTm520 = Placed(new QGroupBox(QStringLiteral("OPER"), ts2), "grpTm520", 459, 0, 323, 133);
    lblSlop = MakeLabel(grpTm520, "lblSlop", QStringLiteral("Rapi：0.01-99.99(℃/min)"), {10, 23, 144, 12});
    lbl1 = MakeLabel(grpTm520, "lbl1", QStringLiteral("End=-0.01"), {46, 37, 54, 12});
    lbl2 = MakeLabel(grpTm520, "lbl2", QStringLiteral("Step=0.00"), {47, 50, 54, 12});
    lblTemp = MakeLabel(grpTm520, "lblTemp", QStringLiteral("Temp：Max-SPL Min-SPH(℃)"), {10, 67, 150, 12});
    lblTime = MakeLabel(grpTm520, "lblTime", QStringLiteral("Time：0-9999(min)"), {10, 87, 102, 12});
    btnUpLoad = MakeButton(grpTm520, "btnUpLoad", QStringLiteral("Meter To PC   (&U)"), {167, 14, 145, 23},
                           Icon("arrowdown"));
    btnDownLoad = MakeButton(grpTm520, "btnDownLoad", QStringLiteral("Data To Meter (&L)"),
                             {167, 39, 145, 23}, Icon("arrowup"));
    btnAdd =
        MakeButton(grpTm520, "btnAdd", QStringLiteral("Add--row(&A)"), {166, 66, 146, 23}, Icon("addrow"));
    btnDel =
        MakeButton(grpTm520, "btnDel", QStringLiteral("Delete row(&D)"), {166, 91, 146, 23}, Icon("delrow"));

    pgcSetting->setCurrentWidget(ts1);
}

// The header strip along the top, the pages along the bottom, the side panel at the
// right edge between them, and the chart in what is left; everything else stays at its
// design place.
void TForm1::ArrangeAlignedControls(QWidget* client) {
    pnl1->setFixedHeight(59);
    pgcSetting->setFixedHeight(162);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(pnl1);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    middle->addWidget(iPlot1, 1);
    pnl2->setFixedWidth(180);
    middle->addWidget(pnl2);
    column->addLayout(middle, 1);
    column->addWidget(pgcSetting);

    FillWithRightEdge(pnl2, grpTemp, nullptr, 0);
    FillWithRightEdge(ts1, grpXY, grpLineType, 379);
    FillWithRightEdge(ts2, Grid, grpTm520, 323);

    // pb1 shows over the chart's lower right corner while a transfer runs.
    pb1->raise();
}

// The design's label sizes fit the design's fonts; where a stand-in font draws a caption
// wider, the label grows (away from the side it is aligned to) rather than cut it off.
void TForm1::WidenLabelsToTheirText() {
    for (QLabel* label : findChildren<QLabel*>()) {
        // Labels that a layout places size themselves (and are not measured here for nothing).
        if (label->parentWidget()->layout() != nullptr)
            continue;
        const int needed = label->fontMetrics().horizontalAdvance(label->text()) + label->margin() * 2 +
                           (qobject_cast<ShadowLabel*>(label) != nullptr ? 2 : 0);
        QRect place = label->geometry();
        const int extra = needed - place.width();
        if (extra <= 0)
            continue;
        if (label->alignment().testFlag(Qt::AlignRight))
            place.setLeft(place.left() - extra);
        else if (label->alignment().testFlag(Qt::AlignHCenter))
            place.adjust(-extra / 2, 0, extra - extra / 2, 0);
        else
            place.setRight(place.right() + extra);
        label->setGeometry(place);
    }
}

void TForm1::SetFocusOrder() {
    const std::initializer_list<std::initializer_list<QWidget*>> orders = {
        {NumXMin, NumXMax, NumYMin, NumYMax},
        {chkMarker, chkTrack, NumLineWidth, chkTrack2, chkCour},
        {btnUpLoad, btnDownLoad, btnDel, btnAdd},
        {btnHelp, btnOpenFile, btnSaveFile, btnPrint, edtPv1, edtPv2, btnExit},
    };
    for (const auto& order : orders) {
        QWidget* previous = nullptr;
        for (QWidget* control : order) {
            if (previous != nullptr)
                setTabOrder(previous, control);
            previous = control;
        }
    }
}

// Every handler runs guarded: an error it raises is shown and the program goes on. A serial
// port error also starts the retries of the port; the status line shows the outcome.
void TForm1::ConnectHandlers() {
    const auto guarded = [this](void (TForm1::*handler)()) {
        return [this, handler] {
            RunGuarded([this, handler] { NoticingLostPort([this, handler] { (this->*handler)(); }); });
            UpdateStatus();
        };
    };
    connect(NumXMax, &SpinEdit::Changed, this, guarded(&TForm1::NumXMaxChange));
    connect(NumYMin, &SpinEdit::Changed, this, guarded(&TForm1::NumYMinChange));
    connect(NumYMax, &SpinEdit::Changed, this, guarded(&TForm1::NumYMaxChange));
    connect(NumLineWidth, &SpinEdit::Changed, this, guarded(&TForm1::NumLineWidthChange));
    // A check box's handler runs whenever its state changes, by the user or from code.
    connect(chkMarker, &QCheckBox::toggled, this, guarded(&TForm1::chkMarkerClick));
    connect(chkTrack, &QCheckBox::toggled, this, guarded(&TForm1::chkTrackClick));
    connect(chkTrack2, &QCheckBox::toggled, this, guarded(&TForm1::chkTrack2Click));
    connect(chkCour, &QCheckBox::toggled, this, guarded(&TForm1::chkCourClick));
    connect(btnPrint, &QPushButton::clicked, this, guarded(&TForm1::btnPrintClick));
    connect(btnSaveFile, &QPushButton::clicked, this, guarded(&TForm1::btnSaveFileClick));
    connect(btnOpenFile, &QPushButton::clicked, this, guarded(&TForm1::btnOpenFileClick));
    connect(btnAdd, &QPushButton::clicked, this, guarded(&TForm1::btnAddClick));
    connect(btnDel, &QPushButton::clicked, this, guarded(&TForm1::btnDelClick));
    connect(btnUpLoad, &QPushButton::clicked, this, guarded(&TForm1::btnUpLoadClick));
    connect(btnDownLoad, &QPushButton::clicked, this, guarded(&TForm1::btnDownLoadClick));
    connect(btnHelp, &QPushButton::clicked, this, guarded(&TForm1::btnHelpClick));
    connect(btnExit, &QPushButton::clicked, this, guarded(&TForm1::btnExitClick));
    // Only the user's click runs the handler; the recording loop pops the button up from code.
    connect(btnRun, &QToolButton::clicked, this, guarded(&TForm1::btnRunClick));
    // Its Alt+R runs the handler as a click would, but leaves the button as it is (only
    // the mouse moves it up or down); so the button's own mnemonic gives way to this shortcut.
    btnRun->setShortcut(QKeySequence());
    auto* runKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_R), this);
    runKey->setObjectName(QStringLiteral("btnRunShortcut"));
    connect(runKey, &QShortcut::activated, this, guarded(&TForm1::btnRunClick));
    connect(tmrData, &QTimer::timeout, this, guarded(&TForm1::tmrDataTimer));
    connect(tmrReconnect, &QTimer::timeout, this, guarded(&TForm1::tmrReconnectTimer));
    Grid->KeyFilter = [this](char32_t& key) { RunGuarded([this, &key] { GridKeyPress(key); }); };
    ConnectAnalysisHandlers();
}
