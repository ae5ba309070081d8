#include "app/window/Form1.h"

#include "app/chart/ChartView.h"
#include "app/window/AnalysisPage.h"
#include "app/window/ControlPlacement.h"
#include "app/window/ControlText.h"
#include "app/window/DesignFonts.h"
#include "app/window/HeaderStrip.h"
#include "app/window/OptionsPage.h"
#include "app/window/ProfilePage.h"
#include "app/window/SidePanel.h"
#include "app/window/SpinEdit.h"
#include "app/window/StatusLine.h"
#include "app/window/ValueDisplay.h"
#include "app/window/WorkAreaFit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

static void InitResources() {
    Q_INIT_RESOURCE(resources);
}

void TForm1::CreateControls() {
    InitResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("温度曲线记录系统"));
    setFont(WindowFont());
    // A fixed border with a system menu and a minimize box, but no maximize box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Form1Client"));
    client->setGeometry(0, 0, 790, 585);
    setCentralWidget(client);

    iPlot1 = Placed(new ChartView(client), "iPlot1", {0, 59, 610, 364});
    Record = Placed(WithText(new QCheckBox(client), UiText("TForm1", "开始")), "Record", {690, 337, 49, 35});
    Record->hide();
    CreateSettingPages(client);
    CreateAnalysisPage();
    CreateRunsPage();
    pnl1 = new HeaderStrip(client);
    pnl2 = new SidePanel(client);
    pb1 = Placed(new QProgressBar(client), "pb1", {467, 387, 321, 19});
    pb1->setRange(0, 100);
    pb1->setValue(0);
    pb1->hide();

    tmrData = new QTimer(this);
    tmrData->setObjectName(QStringLiteral("tmrData"));
    tmrData->setInterval(1000);
    // Never early, so that each tick's clock reading falls in its own second.
    tmrData->setTimerType(Qt::PreciseTimer);
    tmrReconnect = new QTimer(this);
    tmrReconnect->setObjectName(QStringLiteral("tmrReconnect"));
    tmrReconnect->setInterval(2000);
    // Along the bottom edge, under the pages; the chart gives up the height.
    stbStatus = new StatusLine(this);
    setStatusBar(stbStatus);

    ArrangeAlignedControls(client);
    ShowPageTitles();
    WidenLabelsToTheirText(*this);
    SetFocusOrder();

    // The window with its frame fills the work area of its screen and cannot be resized.
    new WorkAreaFit(*this);
}

void TForm1::CreateSettingPages(QWidget* client) {
    iml1 = {Icon("detailview"), Icon("infoview"), Icon("listview")};
    pgcSetting = Placed(new QTabWidget(client), "pgcSetting", {0, 423, 790, 162});
    pgcSetting->setFont(SimSun(12));
    ts1 = new OptionsPage;
    pgcSetting->addTab(ts1, iml1[0], QString());
    ts2 = new ProfilePage;
    pgcSetting->addTab(ts2, iml1[2], QString());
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

    // pb1 shows over the chart's lower right corner while a transfer runs.
    pb1->raise();
}

void TForm1::SetFocusOrder() {
    SetTabOrders(*this, {
                            {ts1->NumXMin, ts1->NumXMax, ts1->NumYMin, ts1->NumYMax},
                            {ts1->chkMarker, ts1->chkTrack, ts1->NumLineWidth, ts1->chkTrack2, ts1->chkCour},
                            {ts2->btnUpLoad, ts2->btnDownLoad, ts2->btnDel, ts2->btnAdd},
                            {pnl2->btnHelp, pnl2->btnOpenFile, pnl2->btnSaveFile, pnl2->btnPrint,
                             pnl2->btnPrintReport, pnl2->edtPv1, pnl2->edtPv2, pnl2->btnExit},
                        });
}
