/*
 * Checks the main window as built against its design: each control's class, parent, place,
 * caption, visibility and enabled state from a table, as well as fonts, spin editor limits,
 * starting states and focus order. It also checks how the window and its aligned regions fit the
 * screen's work area. The fixture builds a TForm1 over a temporary folder and does not show it, so
 * most tests inspect the window as constructed. The tests that show it first write a settings file
 * pointing COM1 at a missing file and answer the port message box. ClientAreaWithin is tested on
 * its own, with sample work areas and frames.
 */
#include "app/support/AppTestSupport.h"

#include "app/chart/ChartView.h"
#include "app/grid/GridView.h"
#include "app/runs/RunsPage.h"
#include "app/window/AnalysisPage.h"
#include "app/window/Form1.h"
#include "app/window/HeaderStrip.h"
#include "app/window/OptionsPage.h"
#include "app/window/ProfilePage.h"
#include "app/window/ShadowLabel.h"
#include "app/window/SidePanel.h"
#include "app/window/SpinEdit.h"
#include "app/window/StatusLine.h"
#include "app/window/ValueDisplay.h"
#include "app/window/WorkAreaFit.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class Form1LayoutTest : public testing::Test {
protected:
    // folder is declared before form, so it is built first and its path exists when the window is
    // made; members are destroyed in reverse order, so the window goes before the folder.
    Form1LayoutTest() : form(std::make_unique<TForm1>(AppFiles::InFolder(folder.Path(), folder.Path()))) {}

    // findChild searches the whole tree by object name. A missing control records a failure and
    // returns null, which the callers skip.
    QWidget* Control(const char* name) const {
        auto* control = form->findChild<QWidget*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // The container a control was placed in; the window's own controls lie in its client area.
    QString ParentName(QWidget* control) const {
        QWidget* parent = control->parentWidget();
        if (parent == form->centralWidget())
            return QStringLiteral("Form1");
        return parent != nullptr ? parent->objectName() : QString();
    }

    // A label keeps its design place unless its caption is wider: then it grows away from
    // the side it is aligned to.
    static void ExpectDesignPlace(QWidget* control, const QRect& place) {
        auto* label = qobject_cast<QLabel*>(control);
        if (label == nullptr || control->width() <= place.width()) {
            EXPECT_EQ(control->geometry(), place);
            return;
        }
        EXPECT_EQ(control->y(), place.y());
        EXPECT_EQ(control->height(), place.height());
        if (label->alignment() & Qt::AlignRight)
            EXPECT_EQ(control->geometry().right(), place.right());
        else if (label->alignment() & Qt::AlignHCenter)
            EXPECT_LE(std::abs(control->geometry().center().x() - place.center().x()), 1);
        else
            EXPECT_EQ(control->x(), place.x());
    }

    // Returns the text that the design table holds for each kind of control; a SpinEdit gives its
    // value as an integer string. Other kinds give an empty string, which matches the table's ""
    // for frames, charts and grids.
    static QString Caption(QWidget* control) {
        if (auto* label = qobject_cast<QLabel*>(control))
            return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            return button->text();
        if (auto* group = qobject_cast<QGroupBox*>(control))
            return group->title();
        if (auto* display = qobject_cast<ValueDisplay*>(control))
            return display->Text();
        if (auto* editor = qobject_cast<SpinEdit*>(control))
            return QString::number(editor->ValueAsInt());
        return {};
    }

    TempFolder folder;
    std::unique_ptr<TForm1> form;
};

// One row of the design table.
struct ControlCase {
    const char* name;
    const char* className;
    const char* parent;
    QRect place; // the design place; empty for controls aligned to an edge of their parent
    const char* caption;
    // Compared with !isHidden(), because the window is never shown here, so isVisible() would be
    // false for every control.
    bool visible;
    bool enabled;
};

// Captions are compared exactly, trailing and padding spaces included.
const ControlCase controlCases[] = {
    {"iPlot1", "ChartView", "Form1", {}, "", true, true},
    {"Record", "QCheckBox", "Form1", {690, 337, 49, 35}, "开始", false, true},
    {"pgcSetting", "QTabWidget", "Form1", {}, "", true, true},
    {"grpXY", "QGroupBox", "ts1", {}, "X-Ysetup", true, true},
    {"lblXMin", "QLabel", "grpXY", {93, 138, 90, 12}, "X-maximal(分)：", false, true},
    {"lblXMax", "QLabel", "grpXY", {12, 19, 149, 12}, "X-maximal(min )：", true, true},
    {"lblYMin", "QLabel", "grpXY", {69, 193, 114, 12}, "Y轴最小值(摄氏度)：", false, true},
    {"lblYMax", "QLabel", "grpXY", {12, 43, 149, 12}, "Y-maximal(celsiu)：", true, true},
    {"NumXMin", "SpinEdit", "grpXY", {188, 134, 57, 21}, "0", false, false},
    {"NumXMax", "SpinEdit", "grpXY", {166, 14, 57, 21}, "6", true, true},
    {"NumYMin", "SpinEdit", "grpXY", {188, 188, 57, 21}, "0", false, true},
    {"NumYMax", "SpinEdit", "grpXY", {166, 39, 57, 21}, "400", true, true},
    {"grpLineType", "QGroupBox", "ts1", {}, "Disp-Set", true, true},
    {"lblLineWidth", "QLabel", "grpLineType", {178, 35, 102, 12}, "Widh：", true, true},
    {"chkMarker", "QCheckBox", "grpLineType", {96, 89, 169, 17}, "显示温度点", false, true},
    {"chkTrack", "QCheckBox", "grpLineType", {17, 22, 170, 17}, "DispLine1", true, true},
    {"chkTrack2", "QCheckBox", "grpLineType", {17, 40, 170, 17}, "DispLino2", true, true},
    {"chkCour", "QCheckBox", "grpLineType", {17, 58, 170, 17}, "Analysis  ", true, true},
    {"NumLineWidth", "SpinEdit", "grpLineType", {286, 30, 57, 21}, "2", true, true},
    {"Grid", "GridView", "ts2", {}, "", true, true},
    {"grpTm520", "QGroupBox", "ts2", {}, "OPER", true, true},
    {"lblSlop", "QLabel", "grpTm520", {10, 23, 144, 12}, "Rapi：0.01-99.99(℃/min)", true, true},
    {"lbl1", "QLabel", "grpTm520", {46, 37, 54, 12}, "End=-0.01", true, true},
    {"lbl2", "QLabel", "grpTm520", {47, 50, 54, 12}, "Step=0.00", true, true},
    {"lblTemp", "QLabel", "grpTm520", {10, 67, 150, 12}, "Temp：Max-SPL Min-SPH(℃)", true, true},
    {"lblTime", "QLabel", "grpTm520", {10, 87, 102, 12}, "Time：0-9999(min)", true, true},
    {"btnUpLoad", "QPushButton", "grpTm520", {167, 14, 145, 23}, "Meter To PC   (&U)", true, true},
    {"btnDownLoad", "QPushButton", "grpTm520", {167, 39, 145, 23}, "Data To Meter (&L)", true, true},
    {"btnAdd", "QPushButton", "grpTm520", {166, 66, 146, 23}, "Add--row(&A)", true, true},
    {"btnDel", "QPushButton", "grpTm520", {166, 91, 146, 23}, "Delete row(&D)", true, true},
    {"pnl1", "QFrame", "Form1", {}, "", true, true},
    {"Image1", "QLabel", "pnl1", {11, 6, 98, 45}, "", true, true},
    {"iLabel1", "ShadowLabel", "pnl1", {116, 5, 205, 18}, "Thermograph Ltd.", true, true},
    {"iLabel2", "ShadowLabel", "pnl1", {115, 30, 198, 18}, "info@thermograph.example", true, true},
    {"Label1", "QLabel", "pnl1", {347, 6, 133, 19}, "BGA REWORK   ", true, true},
    {"Label3", "QLabel", "pnl1", {313, 30, 276, 12}, "Tel 000-0000000  Fax 000-0000000", true, true},
    {"Label4",
     "QLabel",
     "pnl1",
     {313, 44, 210, 12},
     "                                               ",
     true,
     true},
    {"Label2", "QLabel", "pnl1", {650, 30, 66, 12}, "VER ：V1.1", true, true},
    {"pnl2", "QFrame", "Form1", {}, "", true, true},
    {"grpTemp", "QGroupBox", "pnl2", {}, "Line", true, true},
    {"btnOpenFile", "QPushButton", "grpTemp", {14, 38, 153, 25}, "  Open  (&O)", true, true},
    {"btnSaveFile", "QPushButton", "grpTemp", {14, 68, 153, 25}, "  Save  (&S)", true, true},
    {"btnPrint", "QPushButton", "grpTemp", {14, 98, 153, 25}, "Print   (&P)", true, true},
    {"btnPrintReport", "QPushButton", "grpTemp", {14, 128, 153, 25}, "Print report", true, true},
    {"btnHelp", "QPushButton", "grpTemp", {14, 142, 153, 25}, "操作说明(&H)", false, true},
    {"lblCurTemp", "QLabel", "grpTemp", {22, 179, 161, 13}, "Curr-Temp (℃)", true, true},
    {"lblPv1", "QLabel", "grpTemp", {8, 198, 57, 13}, "Line1 ", true, true},
    {"edtPv1", "ValueDisplay", "grpTemp", {69, 195, 70, 19}, "0", true, true},
    {"lblPv2", "QLabel", "grpTemp", {10, 220, 55, 12}, "Line2 ", true, true},
    {"edtPv2", "ValueDisplay", "grpTemp", {69, 217, 70, 19}, "0", true, true},
    {"btnRun", "QToolButton", "grpTemp", {14, 250, 155, 27}, "Run /Stop(&R)", true, true},
    {"btnExit", "QPushButton", "grpTemp", {14, 281, 155, 25}, "  Exit  ", true, true},
    {"pb1", "QProgressBar", "Form1", {467, 387, 321, 19}, "", false, true},
};

TEST_F(Form1LayoutTest, EveryControlHasItsKindParentPlaceCaptionAndState) {
    for (const ControlCase& c : controlCases) {
        SCOPED_TRACE(c.name);
        QWidget* control = Control(c.name);
        if (control == nullptr)
            continue;
        EXPECT_TRUE(control->inherits(c.className)) << control->metaObject()->className();
        EXPECT_EQ(ParentName(control), QString::fromUtf8(c.parent));
        // Aligned controls have an empty place and are sized by their parent, so their geometry is
        // checked in AlignedRegionsFollowTheWindowSize instead.
        if (!c.place.isEmpty())
            ExpectDesignPlace(control, c.place);
        EXPECT_EQ(Caption(control), QString::fromUtf8(c.caption));
        EXPECT_EQ(!control->isHidden(), c.visible);
        EXPECT_EQ(control->isEnabled(), c.enabled);
    }
}

// The stand-in fonts of a platform without the design's fonts may draw a caption wider
// than the design allowed for; no caption is cut off.
TEST_F(Form1LayoutTest, NoCaptionIsCutOff) {
    for (const ControlCase& c : controlCases) {
        // qobject_cast of a null pointer gives null, so a control that Control could not find is
        // skipped here.
        if (auto* label = qobject_cast<QLabel*>(Control(c.name))) {
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << c.name;
        }
    }
}

// Each accessor must return the same object that the name lookup finds. Calling SaveFileDialog
// creates the dialog, which is why the lookup by name succeeds.
TEST_F(Form1LayoutTest, TheFieldsAreTheNamedControls) {
    const std::pair<QWidget*, const char*> fields[] = {
        {Find<ChartView>(*form, "iPlot1"), "iPlot1"},
        {Find<GridView>(*form, "Grid"), "Grid"},
        {Find<SpinEdit>(*form, "NumXMax"), "NumXMax"},
        {Find<QToolButton>(*form, "btnRun"), "btnRun"},
        {Find<ValueDisplay>(*form, "edtPv2"), "edtPv2"},
        {Find<QTabWidget>(*form, "pgcSetting"), "pgcSetting"},
        {Find<QProgressBar>(*form, "pb1"), "pb1"},
        {Find<QPushButton>(*form, "btnExit"), "btnExit"},
        {&form->SaveFileDialog(), "dlgSaveFile"},
        {Find<ShadowLabel>(*form, "iLabel2"), "iLabel2"},
        {Find<QCheckBox>(*form, "chkCour"), "chkCour"},
        {Find<SpinEdit>(*form, "NumLineWidth"), "NumLineWidth"},
    };
    for (const auto& [field, name] : fields)
        EXPECT_EQ(field, form->findChild<QWidget*>(QLatin1String(name))) << name;
}

TEST_F(Form1LayoutTest, TheWindowFillsTheWorkAreaWithAFixedBorderAndNoMaximizeBox) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("温度曲线记录系统"));
    EXPECT_EQ(form->objectName(), QStringLiteral("Form1"));
    // Before it is shown the window has no frame yet.
    const QRect workArea = form->screen()->availableGeometry();
    EXPECT_EQ(form->size(), workArea.size());
    EXPECT_EQ(form->minimumSize(), workArea.size());
    EXPECT_EQ(form->maximumSize(), workArea.size());
    EXPECT_EQ(form->pos(), workArea.topLeft());
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
}

// Shown, the window with its frame lies wholly on the screen's work area and fills it, and
// keeps its size.
TEST_F(Form1LayoutTest, TheShownWindowWithItsFrameFillsTheWorkArea) {
    // Showing the window opens COM1; pointing it at a missing file yields a message box, which
    // portMessage answers within the braces.
    folder.Write("thermograph.INI", "[Ports]\nCOM1=" + folder.File("no-such-port") + "\n");
    {
        ModalBoxAnswer portMessage;
        form->show();
    }
    const QRect workArea = form->screen()->availableGeometry();
    const QMargins frame = form->windowHandle()->frameMargins();
    // Without a frame, the frame and client checks below would not tell the two areas apart.
    ASSERT_FALSE(frame.isNull()) << "the platform gives the window no frame";
    // The window system applies the geometry after show, so the test waits for it.
    EXPECT_TRUE(WaitUntil([&] { return form->frameGeometry() == workArea; }))
        << form->frameGeometry().width() << "x" << form->frameGeometry().height();
    EXPECT_EQ(form->geometry(), workArea.marginsRemoved(frame));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
}

// The client area at typical work areas and title-bar frames.
TEST(WorkAreaFit, TheClientAreaLeavesRoomForTheFrame) {
    const struct {
        QRect available;
        QMargins frame;
        QRect client;
    } cases[] = {
        {{0, 0, 1280, 800}, {}, {0, 0, 1280, 800}},
        {{0, 0, 1280, 800}, {1, 20, 1, 1}, {1, 20, 1278, 779}},
        {{0, 0, 1024, 768}, {4, 24, 4, 4}, {4, 24, 1016, 740}},
        // A panel on top and another screen to the left: the work area does not start at 0.
        {{1280, 28, 1024, 740}, {2, 22, 2, 2}, {1282, 50, 1020, 716}},
        {{0, 0, 30, 10}, {20, 20, 20, 20}, {20, 20, 0, 0}},
    };
    for (const auto& c : cases) {
        const QRect client = ClientAreaWithin(c.available, c.frame);
        EXPECT_EQ(client, c.client) << c.available.width() << "x" << c.available.height();
        // An empty client area cannot add back up to the work area, so the round-trip check
        // applies only to the other cases.
        if (!client.isEmpty()) {
            EXPECT_EQ(client.marginsAdded(c.frame), c.available) << "the frame around it fills the work area";
        }
    }
}

// At the design size the aligned regions take their design places; at any other size
// the strips keep their height, the side panel its width, and the chart takes the rest.
TEST_F(Form1LayoutTest, AlignedRegionsFollowTheWindowSize) {
    const struct {
        QSize client;
        QRect header, pages, side, chart;
    } cases[] = {
        {{790, 585}, {0, 0, 790, 59}, {0, 423, 790, 162}, {610, 59, 180, 364}, {0, 59, 610, 364}},
        {{1280, 760}, {0, 0, 1280, 59}, {0, 598, 1280, 162}, {1100, 59, 180, 539}, {0, 59, 1100, 539}},
    };
    // Showing the window opens COM1, which is not there in this test.
    folder.Write("thermograph.INI", "[Ports]\nCOM1=" + folder.File("no-such-port") + "\n");
    // Kept alive for the whole test, so any port message that appears while the window is resized
    // is also answered.
    ModalBoxAnswer portMessage;
    form->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.client.width());
        // The status bar lies under the client area, along the window's bottom edge.
        form->setFixedSize(c.client + QSize(0, Find<StatusLine>(*form, "stbStatus")->sizeHint().height()));
        // The new size reaches the central widget only after the resize events are handled.
        ASSERT_TRUE(WaitUntil([&] { return form->centralWidget()->size() == c.client; }));
        EXPECT_EQ(Find<HeaderStrip>(*form, "pnl1")->geometry(), c.header);
        EXPECT_EQ(Find<QTabWidget>(*form, "pgcSetting")->geometry(), c.pages);
        EXPECT_EQ(Find<SidePanel>(*form, "pnl2")->geometry(), c.side);
        EXPECT_EQ(Find<ChartView>(*form, "iPlot1")->geometry(), c.chart);
        EXPECT_EQ(Find<QGroupBox>(*form, "grpTemp")->geometry(), QRect(QPoint(0, 0), c.side.size()));

        // Within the pages: the group boxes at the right edge keep their width.
        const QSize page = Find<OptionsPage>(*form, "ts1")->size();
        // The Options page's line group keeps its 379-pixel width at the right edge, and the axis
        // group fills what is left.
        EXPECT_EQ(Find<QGroupBox>(*form, "grpLineType")->geometry(),
                  QRect(page.width() - 379, 0, 379, page.height()));
        EXPECT_EQ(Find<QGroupBox>(*form, "grpXY")->geometry(),
                  QRect(0, 0, page.width() - 379, page.height()));
        // The profile page is made current before it is measured; the wait ends once it has the
        // same size as the Options page.
        Find<QTabWidget>(*form, "pgcSetting")->setCurrentWidget(Find<ProfilePage>(*form, "ts2"));
        ASSERT_TRUE(WaitUntil([&] { return Find<ProfilePage>(*form, "ts2")->size() == page; }));
        EXPECT_EQ(Find<QGroupBox>(*form, "grpTm520")->geometry(),
                  QRect(page.width() - 323, 0, 323, page.height()));
        EXPECT_EQ(Find<GridView>(*form, "Grid")->geometry(), QRect(0, 0, page.width() - 323, page.height()));
        // Controls that are not aligned keep their design place.
        EXPECT_EQ(Find<QProgressBar>(*form, "pb1")->geometry(), QRect(467, 387, 321, 19));
        EXPECT_EQ(Find<QToolButton>(*form, "btnRun")->geometry(), QRect(14, 250, 155, 27));
        // Switches back, so the next case starts with the Options page current.
        Find<QTabWidget>(*form, "pgcSetting")->setCurrentWidget(Find<OptionsPage>(*form, "ts1"));
    }
}

TEST_F(Form1LayoutTest, ControlsCarryTheDesignFonts) {
    const struct {
        const char* name;
        const char* family;
        int pixelSize;
        bool bold;
    } cases[] = {
        {"pnl1", "SimSun", 11, false},
        {"iLabel1", "SimSun", 16, true},
        {"iLabel2", "Arial", 14, false},
        {"Label1", "SimSun", 19, true},
        {"Label3", "Arial", 14, false},
        {"Label4", "SimSun", 12, false},
        {"Label2", "SimSun", 14, false},
        {"Image1", "SimSun", 11, false},
        {"pgcSetting", "SimSun", 12, false},
        {"lblXMax", "SimSun", 12, false},
        {"chkTrack", "SimSun", 12, false},
        {"Grid", "Arial", 13, false},
        {"btnUpLoad", "SimSun", 12, false},
        {"grpTemp", "MS Sans Serif", 11, false},
        {"btnOpenFile", "MS Sans Serif", 11, false},
        {"lblCurTemp", "SimSun", 12, false},
        {"lblPv1", "SimSun", 12, false},
        {"lblPv2", "SimSun", 12, false},
        {"edtPv1", "MS Sans Serif", 11, true},
        {"edtPv2", "MS Sans Serif", 11, true},
        {"btnExit", "SimSun", 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* control = Control(c.name);
        if (control == nullptr)
            continue;
        EXPECT_EQ(control->font().family(), QLatin1String(c.family));
        EXPECT_EQ(control->font().pixelSize(), c.pixelSize);
        EXPECT_EQ(control->font().bold(), c.bold);
    }
    // The window's own font is the one that controls without their own font inherit.
    EXPECT_EQ(form->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(form->font().pixelSize(), 11);
    // Where the CJK family is missing, an installed CJK font stands in.
    EXPECT_TRUE(
        Find<HeaderStrip>(*form, "pnl1")->font().families().contains(QStringLiteral("WenQuanYi Micro Hei")));
}

// NumXMin is the only read-only editor; its limits of 0 to 13 are checked all the same.
TEST_F(Form1LayoutTest, SpinEditorsHaveTheirDesignValuesAndLimits) {
    const struct {
        SpinEdit* editor;
        int value, minimum, maximum;
        bool readOnly;
    } cases[] = {
        {Find<SpinEdit>(*form, "NumXMin"), 0, 0, 13, true},
        {Find<SpinEdit>(*form, "NumXMax"), 6, 1, 60, false},
        {Find<SpinEdit>(*form, "NumYMin"), 0, 0, 180, false},
        {Find<SpinEdit>(*form, "NumYMax"), 400, 200, 500, false},
        {Find<SpinEdit>(*form, "NumLineWidth"), 2, 1, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor->objectName().toStdString());
        EXPECT_EQ(c.editor->ValueAsInt(), c.value);
        EXPECT_EQ(c.editor->Minimum(), c.minimum);
        EXPECT_EQ(c.editor->Maximum(), c.maximum);
        EXPECT_EQ(c.editor->isReadOnly(), c.readOnly);
    }
}

TEST_F(Form1LayoutTest, OtherControlsStartInTheirDesignState) {
    EXPECT_TRUE(Find<QToolButton>(*form, "btnRun")->isCheckable());
    EXPECT_FALSE(Find<QToolButton>(*form, "btnRun")->isChecked());
    EXPECT_EQ(Find<QToolButton>(*form, "btnRun")->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(Find<QCheckBox>(*form, "chkMarker")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(*form, "chkTrack")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(*form, "chkTrack2")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(*form, "chkCour")->isChecked());
    EXPECT_TRUE(Find<ValueDisplay>(*form, "edtPv1")->isReadOnly());
    EXPECT_EQ(Find<ValueDisplay>(*form, "edtPv1")->alignment(), Qt::AlignCenter);

    // The data timer starts stopped with a one-second interval; recording is what starts it.
    EXPECT_EQ(Find<QTimer>(*form, "tmrData")->interval(), 1000);
    EXPECT_FALSE(Find<QTimer>(*form, "tmrData")->isActive());
    EXPECT_EQ(Find<QProgressBar>(*form, "pb1")->minimum(), 0);
    EXPECT_EQ(Find<QProgressBar>(*form, "pb1")->maximum(), 100);

    EXPECT_EQ(Find<QTabWidget>(*form, "pgcSetting")->count(), 4);
    EXPECT_EQ(Find<QTabWidget>(*form, "pgcSetting")->currentWidget(), Find<OptionsPage>(*form, "ts1"));
    EXPECT_EQ(Find<QTabWidget>(*form, "pgcSetting")->indexOf(Find<OptionsPage>(*form, "ts1")), 0);
    EXPECT_EQ(Find<QTabWidget>(*form, "pgcSetting")->indexOf(Find<ProfilePage>(*form, "ts2")), 1);
    EXPECT_EQ(Find<QTabWidget>(*form, "pgcSetting")->tabText(0), QStringLiteral("Options-"));
    EXPECT_EQ(Find<QTabWidget>(*form, "pgcSetting")->tabText(1), QStringLiteral("M-setup "));
    EXPECT_EQ(Find<QTabWidget>(*form, "pgcSetting")->indexOf(Find<AnalysisPage>(*form, "ts3")), 2);
    EXPECT_EQ(Find<QTabWidget>(*form, "pgcSetting")->tabText(2), QStringLiteral("Analysis"));
    EXPECT_EQ(Find<QTabWidget>(*form, "pgcSetting")->indexOf(Find<RunsPage>(*form, "ts4")), 3);
    EXPECT_EQ(Find<QTabWidget>(*form, "pgcSetting")->tabText(3), QStringLiteral("Runs"));
    ASSERT_GE(form->iml1.size(), 3);
    EXPECT_EQ(Find<QTabWidget>(*form, "pgcSetting")->tabIcon(0).cacheKey(), form->iml1[0].cacheKey());
    // The second tab shows the third image of iml1, not the second.
    EXPECT_EQ(Find<QTabWidget>(*form, "pgcSetting")->tabIcon(1).cacheKey(), form->iml1[2].cacheKey());

    // This check must come before the loop below, because calling the accessors is what creates
    // the two dialogs.
    EXPECT_TRUE(form->findChildren<QFileDialog*>().isEmpty()) << "the file dialogs come on first use";
    for (auto* dialog : {&form->OpenFileDialog(), &form->SaveFileDialog()}) {
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_FALSE(dialog->isVisible());
    }
    EXPECT_EQ(Find<QFileDialog>(*form, "dlgOpenFile")->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(Find<QFileDialog>(*form, "dlgSaveFile")->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(Find<QFileDialog>(*form, "dlgSaveFile")->testOption(QFileDialog::DontConfirmOverwrite));
    // A second call returns the dialog that the first call made.
    EXPECT_EQ(&form->SaveFileDialog(), Find<QFileDialog>(*form, "dlgSaveFile")) << "built once";

    const auto* shadow = Find<ShadowLabel>(*form, "iLabel1");
    EXPECT_EQ(shadow->ShadowColor(), QColor(155, 155, 155));
    EXPECT_EQ(shadow->ShadowOffset(), QPoint(2, 2));

    // Every button and page tab carries a picture that draws.
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>(QRegularExpression("^btn"))) {
        EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
        EXPECT_FALSE(button->icon().pixmap(16).isNull()) << button->objectName().toStdString();
    }
    for (const QIcon& icon : form->iml1)
        EXPECT_FALSE(icon.pixmap(16).isNull());
    // The design's twelve, "Print report", the norm's "New from…" and "Limits…", "Port…", and the
    // Runs page's six.
    EXPECT_EQ(form->findChildren<QAbstractButton*>(QRegularExpression("^btn")).size(), 22);
}

// The order in which the listed controls come up when walking the window's focus chain
// from the first of them.
std::vector<QWidget*> FocusChainOrder(const std::vector<QWidget*>& controls) {
    // The focus chain is circular, so the 1000-step cap ends the walk when a listed control never
    // comes up. The shorter result then fails the comparison. Each control is recorded once, at
    // its first appearance.
    std::vector<QWidget*> order;
    QWidget* widget = controls.front();
    for (int steps = 0; steps < 1000 && order.size() < controls.size(); ++steps) {
        if (std::find(controls.begin(), controls.end(), widget) != controls.end() &&
            std::find(order.begin(), order.end(), widget) == order.end())
            order.push_back(widget);
        widget = widget->nextInFocusChain();
    }
    return order;
}

// nextInFocusChain also passes hidden and disabled widgets, so btnHelp and NumXMin, which the
// design hides, still hold their places. In the buttons' group, btnDel comes before btnAdd.
TEST_F(Form1LayoutTest, FocusMovesInTheDesignOrderWithinEachContainer) {
    const std::vector<std::vector<QWidget*>> orders = {
        {Find<SpinEdit>(*form, "NumXMin"), Find<SpinEdit>(*form, "NumXMax"), Find<SpinEdit>(*form, "NumYMin"),
         Find<SpinEdit>(*form, "NumYMax")},
        {Find<QCheckBox>(*form, "chkMarker"), Find<QCheckBox>(*form, "chkTrack"),
         Find<SpinEdit>(*form, "NumLineWidth"), Find<QCheckBox>(*form, "chkTrack2"),
         Find<QCheckBox>(*form, "chkCour")},
        {Find<QPushButton>(*form, "btnUpLoad"), Find<QPushButton>(*form, "btnDownLoad"),
         Find<QPushButton>(*form, "btnDel"), Find<QPushButton>(*form, "btnAdd")},
        {Find<QPushButton>(*form, "btnHelp"), Find<QPushButton>(*form, "btnOpenFile"),
         Find<QPushButton>(*form, "btnSaveFile"), Find<QPushButton>(*form, "btnPrint"),
         Find<QPushButton>(*form, "btnPrintReport"), Find<ValueDisplay>(*form, "edtPv1"),
         Find<ValueDisplay>(*form, "edtPv2"), Find<QPushButton>(*form, "btnExit")},
    };
    for (const auto& expected : orders) {
        SCOPED_TRACE(expected.front()->objectName().toStdString());
        EXPECT_EQ(FocusChainOrder(expected), expected);
    }
}

} // namespace
