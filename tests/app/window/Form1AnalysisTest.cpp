/*
 * Checks the window's analysis page, chart marks, profile overlay and reference run, and the
 * chart's zoom and pan. Form1AnalysisTest starts the window on a temporary folder and adds points
 * straight to the chart's data. It then compares the page's table with a whole analysis worked out
 * apart by AnalyzeChart and AnalysisTableRows, so the page must keep in step point by point. One
 * case records from a simulated meter through manual timer ticks. ChartZoomTest works on a lone
 * ChartView sized like the window and sends wheel, mouse and key events to its canvas, comparing
 * the shown scales with the core XAxis/YAxis windows.
 */
#include "app/support/AppTestSupport.h"

#include "analysis/AnalysisReport.h"
#include "analysis/ProfileSetPoints.h"
#include "app/chart/ChartAnalysisMarks.h"
#include "app/chart/ChartBackgroundCurves.h"
#include "app/chart/ChartCurve.h"
#include "app/chart/ChartView.h"
#include "app/grid/GridView.h"
#include "app/meter/MeterLink.h"
#include "app/window/AnalysisPage.h"
#include "app/window/AnalysisView.h"
#include "app/window/Form1.h"
#include "app/window/SpinEdit.h"
#include "base/Exception.h"
#include "curves/CurveFile.h"
#include "curves/ElapsedTime.h"
#include "support/MeterSim.h"

#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_div.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Two lines whose Line1 has five points; the cases below find a Line1 peak of 260 at 10 s and a
// Line2 peak of 240 at 40 s in it.
const std::string Fixture = std::string(TEST_DATA_DIR) + "/ReflowTwoLines.Ps";

// The window on files in a temporary folder; COM1 is missing, and its message is answered.
class Form1AnalysisTest : public testing::Test {
protected:
    // Each call starts a new window on the folder, so a case that writes thermograph.INI must do
    // so first, as the thresholds case does.
    std::unique_ptr<TForm1> Start() { return ShowWindowAnsweringThePort(folder); }
    static ChartData& Chart(TForm1& form) { return Find<ChartView>(form, "iPlot1")->Data(); }
    // Adds one point to each of the two lines at the same instant; chart x values are days, so
    // seconds pass through DaysFromSeconds.
    static void Record(TForm1& form, double seconds, double line1, double line2) {
        Chart(form).AddPoint(0, DaysFromSeconds(seconds), line1);
        Chart(form).AddPoint(1, DaysFromSeconds(seconds), line2);
    }
    // A cell with no item gives an empty string rather than a null dereference.
    static QString Cell(const TForm1& form, int row, int col) {
        const QTableWidgetItem* item = Find<AnalysisPage>(form, "ts3")->grdAnalysis->item(row, col);
        return item == nullptr ? QString() : item->text();
    }
    static QString ColumnTitle(const TForm1& form, int col) {
        return Find<AnalysisPage>(form, "ts3")->grdAnalysis->horizontalHeaderItem(col)->text();
    }

    TempFolder folder;
};

TEST_F(Form1AnalysisTest, ThePageFollowsTheRecordingPointByPoint) {
    auto form = Start();
    // The seven rows and two columns (one per line) are there before any point.
    EXPECT_EQ(Find<AnalysisPage>(*form, "ts3")->grdAnalysis->rowCount(), 7);
    EXPECT_EQ(Find<AnalysisPage>(*form, "ts3")->grdAnalysis->columnCount(), 2);
    EXPECT_EQ(Cell(*form, 0, 0), "-") << "an empty chart has no peak";

    // Line1 climbs to 245 at 4 s and then falls; Line2 runs 101 to 107.
    const double line1[] = {200, 215, 230, 245, 240, 220, 210};
    for (int second = 1; second <= 7; ++second) {
        Record(*form, second, line1[second - 1], 100 + second);
        // The page shows what a whole analysis of the chart says at every tick.
        const std::vector<AnalysisRow> rows = AnalysisTableRows(AnalyzeChart(Chart(*form), {}));
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 2; ++col)
                EXPECT_EQ(Cell(*form, row, col).toStdString(), rows[row].Cells[col])
                    << second << " s, row " << row;
        }
    }
    // Line1's peak is 245, reached at the fourth second.
    EXPECT_EQ(Cell(*form, 0, 0), "245.0");
    EXPECT_EQ(Cell(*form, 1, 0), "4.0");
    // 245 is Line1's peak and 107 is Line2's last and highest point, and 245 − 107 = 138.
    EXPECT_EQ(Find<AnalysisPage>(*form, "ts3")->lblPeakDifference->text(),
              QStringLiteral("Peak difference (Line1 - Line2) (℃): 138.0"));

    // A new recording starts from nothing.
    Chart(*form).ClearPoints(0);
    // Clearing both lines and adding one point at 30 must make the peak 30.0, so nothing of the
    // 245 is kept.
    Chart(*form).ClearPoints(1);
    Record(*form, 1, 30, 31);
    EXPECT_EQ(Cell(*form, 0, 0), "30.0");
}

TEST_F(Form1AnalysisTest, ThresholdsApplyAtOnceAndAreStoredAtClose) {
    // SoakLow is not in the file yet reads 150, so keys that are missing take their defaults; all
    // four keys are written back at close.
    folder.Write("thermograph.INI", "[Analysis]\r\nLiquidus=220\r\nSlopeWindow=5\r\n");
    auto form = Start();
    EXPECT_EQ(Find<AnalysisPage>(*form, "ts3")->NumLiquidus->ValueAsInt(), 220);
    EXPECT_EQ(Find<AnalysisPage>(*form, "ts3")->NumSoakLow->ValueAsInt(), 150);
    EXPECT_EQ(Find<AnalysisPage>(*form, "ts3")->NumSlopeWindow->ValueAsInt(), 5);
    ChartData& chart = Chart(*form);
    // Loading into the window's own chart data refreshes the page with no further call.
    LoadCurveFile(chart, Fixture);
    EXPECT_EQ(Cell(*form, 3, 0), "15.0") << "time above 220 of the fixture's Line1";

    // The new liquidus reaches the current thresholds, the table row and the chart's liquidus line
    // at once, without a close.
    Find<AnalysisPage>(*form, "ts3")->NumLiquidus->SetValueAsInt(180);
    EXPECT_EQ(form->Analysis().Current().Thresholds.Liquidus, 180);
    EXPECT_EQ(Cell(*form, 3, 0).toStdString(),
              AnalysisTableRows(AnalyzeChart(chart, form->Analysis().Current().Thresholds))[3].Cells[0]);
    EXPECT_EQ(form->Analysis().Marks().LiquidusLine().yValue(), 180);

    // close() returns true and writes the settings; the search needs the whole section in that key
    // order with CRLF line ends.
    EXPECT_TRUE(form->close());
    EXPECT_NE(folder.Read("thermograph.INI")
                  .find("[Analysis]\r\nLiquidus=180\r\nSlopeWindow=5\r\nSoakLow=150\r\nSoakHigh=200\r\n"),
              std::string::npos)
        << folder.Read("thermograph.INI");
}

// Typed or stepped, the soak band's low end never passes its high end, nor the high end the low.
TEST_F(Form1AnalysisTest, TheSoakBandsEndsCannotCross) {
    auto form = Start();
    SpinEdit& low = *Find<AnalysisPage>(*form, "ts3")->NumSoakLow;
    SpinEdit& high = *Find<AnalysisPage>(*form, "ts3")->NumSoakHigh;
    ASSERT_EQ(low.ValueAsInt(), 150);
    ASSERT_EQ(high.ValueAsInt(), 200);
    // Puts the text into the spin edit's line edit and applies it as typing would.
    const auto typeInto = [](SpinEdit& editor, const QString& text) {
        editor.findChild<QLineEdit*>()->setText(text);
        editor.ApplyTypedText();
    };
    // Low 210 is above high 200, so it is clamped to 200.
    typeInto(low, QStringLiteral("210"));
    EXPECT_EQ(low.ValueAsInt(), 200);
    // High 120 is below low 200, so high stays at 200.
    typeInto(high, QStringLiteral("120"));
    EXPECT_EQ(high.ValueAsInt(), 200) << "the low end is at 200 now";
    typeInto(low, QStringLiteral("160"));
    typeInto(high, QStringLiteral("120"));
    // With low at 160, a high of 120 is clamped up to 160.
    EXPECT_EQ(high.ValueAsInt(), 160);
    // Stepping high below low, or low above high, leaves both at 160.
    high.stepBy(-5);
    EXPECT_EQ(high.ValueAsInt(), 160);
    low.stepBy(5);
    EXPECT_EQ(low.ValueAsInt(), 160);
    EXPECT_LE(form->Analysis().Current().Thresholds.SoakLow, form->Analysis().Current().Thresholds.SoakHigh);
}

TEST_F(Form1AnalysisTest, PeaksAndLiquidusAreMarkedOnTheChartAndSwitchable) {
    auto form = Start();
    // The reference is taken once and read after each change, so the same mark objects are updated
    // in place.
    const ChartAnalysisMarks& marks = form->Analysis().Marks();
    EXPECT_FALSE(marks.PeakMark(0).isVisible()) << "no peak without points";
    EXPECT_TRUE(marks.LiquidusLine().isVisible());
    // With no settings file the liquidus line sits at 217.
    EXPECT_EQ(marks.LiquidusLine().yValue(), 217);
    EXPECT_EQ(marks.LiquidusLine().plot(), Find<ChartView>(*form, "iPlot1"));

    LoadCurveFile(Chart(*form), Fixture);
    EXPECT_TRUE(marks.PeakMark(0).isVisible());
    // The mark's x is in days, like the chart's points.
    EXPECT_EQ(marks.PeakMark(0).value(), QPointF(DaysFromSeconds(10), 260));
    EXPECT_EQ(marks.PeakMark(0).label().text(), QStringLiteral("260.0℃"));
    EXPECT_EQ(marks.PeakMark(1).value(), QPointF(DaysFromSeconds(40), 240));

    // A hidden line hides its peak mark too: nothing in its colour is left around the peak.
    const auto lineColourNearPeak = [&form, &marks] {
        const QImage canvas = Find<ChartView>(*form, "iPlot1")->canvas()->grab().toImage();
        const QPointF peak = marks.PeakMark(0).value();
        const int x =
            qRound(Find<ChartView>(*form, "iPlot1")->canvasMap(QwtPlot::xBottom).transform(peak.x()));
        const int y = qRound(Find<ChartView>(*form, "iPlot1")->canvasMap(QwtPlot::yLeft).transform(peak.y()));
        int count = 0;
        for (int dx = -4; dx <= 4; ++dx) {
            for (int dy = -1; dy <= 4; ++dy)
                count += canvas.pixelColor(x + dx, y + dy) == ChartView::ChannelColor(0);
        }
        return count;
    };
    EXPECT_GT(lineColourNearPeak(), 0);
    // Unchecking chkTrack must leave no such pixel, so the peak mark goes along with the line.
    Find<QCheckBox>(*form, "chkTrack")->setChecked(false);
    EXPECT_EQ(lineColourNearPeak(), 0);
    Find<QCheckBox>(*form, "chkTrack")->setChecked(true);

    // chkPeaks switches both peak marks, and chkLiquidus switches only the line; each leaves the
    // other alone.
    Find<AnalysisPage>(*form, "ts3")->chkPeaks->setChecked(false);
    EXPECT_FALSE(marks.PeakMark(0).isVisible());
    EXPECT_FALSE(marks.PeakMark(1).isVisible());
    Find<AnalysisPage>(*form, "ts3")->chkLiquidus->setChecked(false);
    EXPECT_FALSE(marks.LiquidusLine().isVisible());
    Find<AnalysisPage>(*form, "ts3")->chkPeaks->setChecked(true);
    EXPECT_TRUE(marks.PeakMark(1).isVisible());
}

// The overlay is the current row's set-point curve from the first Line1 temperature.
TEST_F(Form1AnalysisTest, TheProfileOverlayFollowsTheRowItsEditsAndTheRecording) {
    auto form = Start();
    GridModel& grid = Find<GridView>(*form, "Grid")->Model();
    grid.SetRowCount(3);
    const auto setSegment = [&grid](int row, int segment, const char* rate, const char* level,
                                    const char* time) {
        // Segment s takes columns 3s−2, 3s−1 and 3s for rate, level and time; segment 2, for
        // example, uses columns 4, 5 and 6.
        grid.SetCellFromText(3 * segment - 2, row, rate);
        grid.SetCellFromText(3 * segment - 1, row, level);
        grid.SetCellFromText(3 * segment, row, time);
    };
    setSegment(1, 1, "0.00", "150", "1");
    setSegment(1, 2, "-0.01", "0", "0");
    setSegment(2, 1, "5", "125", "0");
    setSegment(2, 2, "-0.01", "0", "0");
    // The second argument picks the row: row 1 here and row 2 below.
    grid.SetCurrentCell(1, 1);

    const QwtPlotCurve& overlay = form->Analysis().Overlay().Curve();
    // The overlay stays hidden until chkProfile is checked.
    EXPECT_FALSE(overlay.isVisible());
    Find<AnalysisPage>(*form, "ts3")->chkProfile->setChecked(true);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.plot(), Find<ChartView>(*form, "iPlot1"));
    const auto corners = [&overlay] {
        std::vector<std::pair<double, double>> points;
        for (size_t i = 0; i < overlay.dataSize(); ++i)
            points.emplace_back(AnalysisSeconds(overlay.sample(i).x()), overlay.sample(i).y());
        return points;
    };
    using Corners = std::vector<std::pair<double, double>>;
    // Row 1's rate of 0.00 gives a vertical step at 0 s from 25 up to 150, held for 60 s.
    EXPECT_EQ(corners(), (Corners{{0, 25}, {0, 150}, {60, 150}})) << "a step from 25 on an empty chart";

    grid.SetCurrentCell(1, 2);
    // Row 2 climbs from 25 to 125 at rate 5: 100 / 5 = 20 minutes, which is 1200 s.
    EXPECT_EQ(corners(), (Corners{{0, 25}, {1200, 125}})) << "the ramp of the new current row";
    // Column 2 is segment 1's level; climbing 25 → 75 at 5 takes 10 minutes, which is 600 s.
    grid.SetCellFromText(2, 2, "75");
    EXPECT_EQ(corners(), (Corners{{0, 25}, {600, 75}})) << "an edit of the row";
    Record(*form, 1, 35, 30);
    // The climb now starts at the recorded 35: 40 / 5 = 8 minutes, which is 480 s.
    EXPECT_EQ(corners(), (Corners{{0, 35}, {480, 75}})) << "from the first recorded Line1 temperature";
    Record(*form, 2, 50, 30);
    // A second point does not move the start, because only the first Line1 temperature counts.
    EXPECT_EQ(corners(), (Corners{{0, 35}, {480, 75}}));

    Find<AnalysisPage>(*form, "ts3")->chkProfile->setChecked(false);
    EXPECT_FALSE(overlay.isVisible());
}

TEST_F(Form1AnalysisTest, AReferenceRunIsShownBesideAndNeverSaved) {
    auto form = Start();
    Record(*form, 1, 200, 190);
    // The chart's own Line1 peaks at 230; the reference's peaks of 260 and 240 go in their own
    // columns.
    Record(*form, 2, 230, 220);
    form->Analysis().LoadReference(Fixture);
    const ReferenceRun& reference = form->Analysis().Reference();
    EXPECT_TRUE(reference.IsLoaded());
    EXPECT_EQ(reference.Curve(0).dataSize(), 5u);
    EXPECT_EQ(reference.Curve(0).plot(), Find<ChartView>(*form, "iPlot1"));
    // A lower z means the reference is drawn under the recorded lines.
    EXPECT_LT(reference.Curve(0).z(), Find<ChartView>(*form, "iPlot1")->Curve(0).z()) << "behind the lines";
    EXPECT_EQ(Find<AnalysisPage>(*form, "ts3")->grdAnalysis->columnCount(), 4);
    EXPECT_EQ(ColumnTitle(*form, 2), "Ref Line1");
    EXPECT_EQ(ColumnTitle(*form, 3), "Ref Line2");
    EXPECT_EQ(Cell(*form, 0, 0), "230.0");
    EXPECT_EQ(Cell(*form, 0, 2), "260.0");
    EXPECT_EQ(Cell(*form, 0, 3), "240.0");
    EXPECT_TRUE(Find<AnalysisPage>(*form, "ts3")->btnClearReference->isEnabled());
    EXPECT_EQ(Find<AnalysisPage>(*form, "ts3")->lblReference->text(),
              QStringLiteral("Reference: ReflowTwoLines.Ps"));

    // Save writes the chart's own lines only.
    SaveCurveFile(Chart(*form), folder.File("saved.Ps"));
    ChartData saved;
    LoadCurveFile(saved, folder.File("saved.Ps"));
    EXPECT_EQ(saved.PointCount(0), 2);
    EXPECT_EQ(saved.PointY(0, 1), 230);

    // A file that fails to load keeps the reference there was.
    folder.Write("bad.Ps", "Line1(X)\tLine1(Y)\r\n0.1\twarm\r\n");
    // "warm" does not convert to a number, so the load throws and the five loaded points stay.
    EXPECT_THROW(form->Analysis().LoadReference(folder.File("bad.Ps")), EConvertError);
    EXPECT_EQ(reference.Curve(0).dataSize(), 5u);

    // Clearing empties the reference curves, drops the two extra columns and disables the button.
    Find<AnalysisPage>(*form, "ts3")->btnClearReference->click();
    EXPECT_FALSE(reference.IsLoaded());
    EXPECT_EQ(reference.Curve(0).dataSize(), 0u);
    EXPECT_EQ(Find<AnalysisPage>(*form, "ts3")->grdAnalysis->columnCount(), 2);
    EXPECT_FALSE(Find<AnalysisPage>(*form, "ts3")->btnClearReference->isEnabled());
}

// A recording of the simulated meter's own profile, fetched into the table and shown as the overlay.
TEST_F(Form1AnalysisTest, ARecordingOfTheSimulatedMeterIsAnalysedTickByTick) {
    MeterSim meter({"--speed", "30"});
    auto form = ShowWindowWithCom1(folder, meter.Path());
    ASSERT_TRUE(form->Session().Port.Connected);
    // Fetches the meter's stored profile into the current grid row; WaitForMeter returns once the
    // answers are applied.
    form->btnUpLoadClick();
    ASSERT_TRUE(WaitForMeter(*form));
    const GridModel& grid = Find<GridView>(*form, "Grid")->Model();
    EXPECT_EQ(grid.DisplayText(2, grid.Row()), "150") << "the simulator's preheat level";
    Find<AnalysisPage>(*form, "ts3")->chkProfile->setChecked(true);

    // Starts the recording; the wait makes sure the start request has been answered before btnRun
    // is checked.
    QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
    ASSERT_TRUE(WaitForMeter(*form));
    ASSERT_TRUE(Find<QToolButton>(*form, "btnRun")->isChecked());
    // Each manual tick polls the meter, and then the page must match a whole analysis made with
    // the current thresholds.
    for (int tick = 0; tick < 15; ++tick) {
        form->tmrDataTimer();
        ASSERT_TRUE(WaitForMeter(*form));
        const CurveAnalysis whole = AnalyzeChart(Chart(*form), form->Analysis().Current().Thresholds);
        const std::vector<AnalysisRow> rows = AnalysisTableRows(whole);
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 2; ++col)
                ASSERT_EQ(Cell(*form, row, col).toStdString(), rows[row].Cells[col])
                    << tick << ", row " << row;
        }
    }
    QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
    ASSERT_TRUE(WaitForMeter(*form));

    const LineAnalysis line1 = form->Analysis().Current().Lines[0].Figures;
    ASSERT_TRUE(line1.Peak);
    EXPECT_GT(*line1.Peak, Chart(*form).PointY(0, 0)) << "the meter heats";
    EXPECT_EQ(form->Analysis().Marks().PeakMark(0).yValue(), *line1.Peak);
    const QwtPlotCurve& overlay = form->Analysis().Overlay().Curve();
    ASSERT_GE(overlay.dataSize(), 2u);
    // The overlay begins at the first recorded Line1 temperature, and its next corner is the
    // fetched profile's first level of 150.
    EXPECT_EQ(overlay.sample(0).y(), Chart(*form).PointY(0, 0));
    EXPECT_EQ(overlay.sample(1).y(), 150);
}

class ChartZoomTest : public testing::Test {
protected:
    void SetUp() override {
        // Waiting for exposure gives the canvas its real size, so canvasMap transforms match the
        // pixels the events hit.
        ShowLikeTheWindow(chart);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    }
    QwtInterval ShownX() const { return chart.axisScaleDiv(QwtPlot::xBottom).interval(); }
    QwtInterval ShownY() const { return chart.axisScaleDiv(QwtPlot::yLeft).interval(); }
    QPoint CanvasAt(double seconds, double degrees) const {
        return QPoint(qRound(chart.canvasMap(QwtPlot::xBottom).transform(DaysFromSeconds(seconds))),
                      qRound(chart.canvasMap(QwtPlot::yLeft).transform(degrees)));
    }
    // One notch is 120 units of angle delta; a positive count turns the wheel away from the user.
    void Wheel(const QPoint& at, int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWheelEvent wheel(at, chart.canvas()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(chart.canvas(), &wheel);
    }
    void Drag(const QPoint& from, const QPoint& to, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
        QWidget* canvas = chart.canvas();
        QMouseEvent press(QEvent::MouseButtonPress, from, button, button, modifiers);
        QApplication::sendEvent(canvas, &press);
        // The move carries the held button in its buttons state and no button of its own, as a
        // real drag does.
        QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, button, modifiers);
        QApplication::sendEvent(canvas, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
        QApplication::sendEvent(canvas, &release);
    }

    ChartView chart;
};

TEST_F(ChartZoomTest, TheWheelZoomsTimeAroundThePointerAndLeavesTheCoreAxes) {
    // XAxis is the core window; zooming changes only the shown scale, which ShownX reads.
    const AxisWindow before = chart.XAxis();
    Wheel(CanvasAt(120, 200), 3);
    EXPECT_FALSE(chart.FollowsData());
    EXPECT_EQ(chart.XAxis().Minimum, before.Minimum);
    EXPECT_EQ(chart.XAxis().Span, before.Span);
    // Three notches shrink the shown width to 0.9³ = 0.729 of the span.
    EXPECT_NEAR(ShownX().width(), before.Span * 0.9 * 0.9 * 0.9, before.Span * 1e-9);
    // The time under the pointer stays under it (to a pixel).
    EXPECT_NEAR(chart.canvasMap(QwtPlot::xBottom).transform(DaysFromSeconds(120)), CanvasAt(120, 200).x(), 1);
    EXPECT_EQ(ShownY().minValue(), 0);
    EXPECT_EQ(ShownY().maxValue(), 400) << "the plain wheel leaves the temperature axis";

    // Ctrl with the wheel zooms temperature: one notch on 0–400 leaves 400 × 0.9 = 360.
    Wheel(CanvasAt(120, 100), 1, Qt::ControlModifier);
    EXPECT_NEAR(ShownY().width(), 360, 1e-9);
    EXPECT_NEAR(chart.canvasMap(QwtPlot::yLeft).transform(100), CanvasAt(120, 100).y(), 1);
}

TEST_F(ChartZoomTest, NewPointsDoNotMoveAZoomedViewAndHomeFollowsAgain) {
    Wheel(CanvasAt(60, 200), 2);
    const QwtInterval zoomed = ShownX();
    ChartData& data = chart.Data();
    for (int second = 1; second <= 500; ++second)
        data.AddPoint(0, DaysFromSeconds(second), 450);
    // 500 points at 450 leave a zoomed view exactly where it was.
    EXPECT_EQ(ShownX(), zoomed);
    EXPECT_EQ(ShownY().maxValue(), 400);
    // The core axes followed the points meanwhile.
    EXPECT_DOUBLE_EQ(chart.XAxis().Minimum, DaysFromSeconds(500) - 361 / 86400.0);
    EXPECT_EQ(chart.YAxis().Span, 450);

    // The canvas needs the focus for the Home key to reach it.
    chart.canvas()->setFocus();
    QTest::keyClick(chart.canvas(), Qt::Key_Home);
    EXPECT_TRUE(chart.FollowsData());
    EXPECT_DOUBLE_EQ(ShownX().minValue(), chart.XAxis().Minimum);
    EXPECT_DOUBLE_EQ(ShownY().maxValue(), 450);
    data.AddPoint(0, DaysFromSeconds(600), 30);
    // A point at 600 s becomes the shown maximum, so the view follows again.
    EXPECT_DOUBLE_EQ(ShownX().maxValue(), DaysFromSeconds(600)) << "following the recording again";
}

TEST_F(ChartZoomTest, MiddleOrShiftDragPansAndADoubleClickReturns) {
    const AxisWindow before = chart.XAxis();
    const QPoint from = CanvasAt(200, 200);
    const QPoint to = CanvasAt(140, 150);
    // The pointer moves 60 s earlier and 50 degrees lower, so the view shifts 60 s later and 50
    // degrees higher; the margins of 1.5 s and 2 degrees allow for rounding to whole pixels.
    Drag(from, to, Qt::MiddleButton, Qt::NoModifier);
    EXPECT_FALSE(chart.FollowsData());
    // What lay under the pointer moved with it: the view now starts 60 s later and 50 degrees higher.
    EXPECT_NEAR(ShownX().minValue(), DaysFromSeconds(60), DaysFromSeconds(1.5));
    EXPECT_NEAR(ShownY().minValue(), 50, 2);
    EXPECT_EQ(chart.XAxis().Minimum, before.Minimum);

    // A double-click brings the view back to following, with the shown time starting at 0 again.
    QTest::mouseDClick(chart.canvas(), Qt::LeftButton, Qt::NoModifier, CanvasAt(100, 100));
    EXPECT_TRUE(chart.FollowsData());
    EXPECT_EQ(ShownX().minValue(), 0);

    Drag(CanvasAt(200, 200), CanvasAt(140, 200), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_NEAR(ShownX().minValue(), DaysFromSeconds(60), DaysFromSeconds(1.5));
    // The shift-drag already moved the view to 60 s, so an unchanged minimum shows that the plain
    // left drag did nothing.
    Drag(CanvasAt(200, 200), CanvasAt(140, 200), Qt::LeftButton, Qt::NoModifier);
    EXPECT_NEAR(ShownX().minValue(), DaysFromSeconds(60), DaysFromSeconds(1.5))
        << "a plain drag does not pan";
}

} // namespace
