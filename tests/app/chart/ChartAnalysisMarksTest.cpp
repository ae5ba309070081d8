/*
 * Tests label placement on the chart in two parts. One is PlaceLabel's choice among candidate
 * rectangles and the candidates offered around a point and along a line. The other is the places
 * ChartAnalysisMarks gives its peak and liquidus labels on a chart shown like the window's. The
 * fixture feeds each line one point per second from 1 s on and shows the marks of AnalyzeChart
 * with default thresholds. It then replots and grabs the canvas, and reads the label places only
 * after that. All checks are in canvas pixels: labels inside the plot, clear of each other and of
 * the peak diamonds, and on their designed sides by default.
 */
#include "app/chart/ChartAnalysisMarks.h"

#include "analysis/CurveAnalysis.h"
#include "app/chart/ChartView.h"
#include "app/chart/LabelPlacement.h"
#include "app/support/AppTestSupport.h"
#include "curves/ElapsedTime.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_marker.h>
#include <qwt_symbol.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(LabelPlacement, TakesTheFirstFreePlaceMovedInsideTheArea) {
    const QRectF area(0, 0, 100, 50);
    // Each case gives candidates and taken rectangles in a 100 × 50 area. A candidate is moved
    // inside before the check, so {90, 45, 20, 10} becomes {80, 40, 20, 10}, and one wider than
    // the area keeps its width from the left edge. The moved rectangle is what must be free, so
    // {-20, 0} moved to {0, 0} loses to the second candidate. When every candidate is taken, the
    // first one is returned.
    const struct {
        const char* what;
        std::vector<QRectF> candidates;
        std::vector<QRectF> taken;
        QRectF place;
    } cases[] = {
        {"inside and free", {{10, 10, 20, 10}}, {}, {10, 10, 20, 10}},
        {"cut at the left edge", {{-8, 10, 20, 10}}, {}, {0, 10, 20, 10}},
        {"cut at the right and the bottom", {{90, 45, 20, 10}}, {}, {80, 40, 20, 10}},
        {"above the top", {{40, -30, 20, 10}}, {}, {40, 0, 20, 10}},
        {"wider than the area", {{-5, 5, 120, 10}}, {}, {0, 5, 120, 10}},
        {"the first taken", {{10, 10, 20, 10}, {10, 30, 20, 10}}, {{15, 15, 5, 5}}, {10, 30, 20, 10}},
        {"moved inside onto a taken one",
         {{-20, 0, 20, 10}, {60, 0, 20, 10}},
         {{0, 0, 5, 5}},
         {60, 0, 20, 10}},
        {"every one taken: the first",
         {{10, 10, 20, 10}, {10, 30, 20, 10}},
         {{0, 0, 100, 50}},
         {10, 10, 20, 10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceLabel(c.candidates, area, c.taken), c.place) << c.what;
}

TEST(LabelPlacement, APointsLabelGoesToTheAskedSideFirstThenTheOther) {
    const QSizeF label(30, 10);
    // With the point at (100, 100) and a 30 × 10 label, the first place is centred above it with
    // its bottom 6 px from the point (y 84). Then come below from y 106, right from x 106, left
    // ending 6 px short at x 94, and finally one label height plus 2 further up at y 72.
    const std::vector<QRectF> above = PointLabelCandidates({100, 100}, 6, label, 2, true);
    ASSERT_GE(above.size(), 4u);
    EXPECT_EQ(above[0], QRectF(85, 84, 30, 10));
    EXPECT_EQ(above[1], QRectF(85, 106, 30, 10));
    EXPECT_EQ(above[2], QRectF(106, 95, 30, 10)) << "to the right";
    EXPECT_EQ(above[3], QRectF(64, 95, 30, 10)) << "to the left";
    EXPECT_EQ(above[4], QRectF(85, 72, 30, 10)) << "a step further up";
    EXPECT_EQ(PointLabelCandidates({100, 100}, 6, label, 2, false)[0], QRectF(85, 106, 30, 10));
    // Along a line at y 50 in a 200 × 100 area, labels sit 2 px from either end (x 2 and 200 − 30
    // − 2 = 168): first 2 px above the line (50 − 10 − 2 = 38), then 2 px below it (52).
    EXPECT_EQ(LineLabelCandidates(QRectF(0, 0, 200, 100), 50, label, 2),
              (std::vector<QRectF>{{2, 38, 30, 10}, {168, 38, 30, 10}, {2, 52, 30, 10}, {168, 52, 30, 10}}));
}

// The window's chart with the marks of its analysis, drawn.
class ChartAnalysisMarksTest : public testing::Test {
protected:
    void SetUp() override { ShowLikeTheWindow(chart); }

    // Points are only ever added here, so a caller that draws more than once must clear both lines
    // first.
    const MarkLabelPlaces& DrawnPlaces(const std::vector<double>& line1, const std::vector<double>& line2) {
        for (std::size_t second = 0; second < line1.size(); ++second)
            chart.Data().AddPoint(0, DaysFromSeconds(double(second + 1)), line1[second]);
        for (std::size_t second = 0; second < line2.size(); ++second)
            chart.Data().AddPoint(1, DaysFromSeconds(double(second + 1)), line2[second]);
        marks.Show(AnalyzeChart(chart.Data(), AnalysisThresholds{}));
        chart.replot();
        chart.canvas()->grab();
        return marks.LabelPlaces();
    }

    // The peak marks' diamonds on the canvas.
    std::vector<QRectF> PeakSymbols() const {
        std::vector<QRectF> symbols;
        for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
            const QwtPlotMarker& peak = marks.PeakMark(channel);
            // Maps the marker's values through the axes' canvas maps and centres a rectangle of
            // the symbol's size on that pixel.
            const QPointF at(chart.canvasMap(QwtPlot::xBottom).transform(peak.xValue()),
                             chart.canvasMap(QwtPlot::yLeft).transform(peak.yValue()));
            const QSizeF size = peak.symbol()->size();
            symbols.push_back(QRectF(at - QPointF(size.width(), size.height()) / 2, size));
        }
        return symbols;
    }

    ChartView chart;
    ChartAnalysisMarks marks{chart};
};

// Early in a run the peak sits at the plot's left edge; one at 238 ℃ sits just above the liquidus
// line's label; one at the top of the axis has no room above; both lines' peaks close together.
TEST_F(ChartAnalysisMarksTest, TheLabelsStayInsideThePlotAndClearOfEachOther) {
    const struct {
        const char* what;
        std::vector<double> line1;
        std::vector<double> line2;
    } cases[] = {
        {"at the left edge", {7, 6, 6}, {5}},
        {"just above the liquidus", {200, 238, 230, 220}, {}},
        {"at the top", {300, 400, 390}, {}},
        {"both lines close", {240, 250, 245}, {238, 248, 244}},
        {"line 2 at the left edge below the liquidus line", {}, {216, 210}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // DrawnPlaces only adds points, so the lines are emptied before each case.
        chart.Data().ClearPoints(0);
        chart.Data().ClearPoints(1);
        const MarkLabelPlaces places = DrawnPlaces(c.line1, c.line2);
        const QRectF plot = chart.canvas()->contentsRect();
        std::vector<QRectF> labels;
        for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
            const bool hasPoints = !(channel == 0 ? c.line1 : c.line2).empty();
            // A line without points must have no peak label, while the liquidus label is expected
            // in every case.
            ASSERT_EQ(places.Peaks[channel].has_value(), hasPoints) << "channel " << channel;
            if (hasPoints)
                labels.push_back(*places.Peaks[channel]);
        }
        ASSERT_TRUE(places.Liquidus.has_value());
        labels.push_back(*places.Liquidus);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_TRUE(plot.contains(labels[i])) << i;
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i].intersects(labels[j])) << i << " and " << j;
            for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
                // Only visible peak marks count, since a hidden mark leaves no diamond for a label
                // to avoid.
                if (marks.PeakMark(channel).isVisible()) {
                    EXPECT_FALSE(labels[i].intersects(PeakSymbols()[channel])) << i << " on peak " << channel;
                }
            }
        }
    }
}

TEST_F(ChartAnalysisMarksTest, ByDefaultTheLabelsSitAsDesigned) {
    const MarkLabelPlaces places = DrawnPlaces({100, 150, 120}, {100, 90, 80});
    const QRectF plot = chart.canvas()->contentsRect();
    const QRectF line1 = PeakSymbols()[0];
    const QRectF line2 = PeakSymbols()[1];
    ASSERT_TRUE(places.Peaks[0] && places.Peaks[1] && places.Liquidus);
    EXPECT_LE(places.Peaks[0]->bottom(), line1.top()) << "line 1's value above its mark";
    EXPECT_GE(places.Peaks[1]->top(), line2.bottom()) << "line 2's value below its mark";
    // The liquidus label is checked against the pixel row of 217 on the left axis.
    const double liquidus = chart.canvasMap(QwtPlot::yLeft).transform(217);
    EXPECT_LE(places.Liquidus->bottom(), liquidus) << "the liquidus' name above its line";
    EXPECT_LT(places.Liquidus->left() - plot.left(), 5) << "at its left end";

    // A mark that scrolled out of view takes its label with it.
    chart.SetUserView({DaysFromSeconds(100), DaysFromSeconds(60)}, {0, 200});
    chart.canvas()->grab();
    EXPECT_FALSE(marks.LabelPlaces().Peaks[0].has_value());
    EXPECT_FALSE(marks.LabelPlaces().Liquidus.has_value()) << "the liquidus line is above the view";
}

} // namespace
