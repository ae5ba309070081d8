/*
 * Tests the chart's scales and drawing. The time and temperature scale engines and label draws are
 * checked on their own first. Then a ChartView shown like the window is checked by its settings
 * and by counting pixels of exact colours in the grabbed canvas. Times are stored in days, so
 * every test divides seconds by Day. PlotArea replots before it grabs. ColumnOf maps a time to its
 * canvas column through the current X map, so it should be called while the axis the pixels were
 * drawn with is in place.
 */
#include "app/chart/ChartView.h"
#include "app/chart/ChartCurve.h"
#include "app/chart/ChartScales.h"
#include "app/support/AppTestSupport.h"

#include <qwt_plot_canvas.h>
#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Seconds in a day. Axis values for time are in days.
constexpr double Day = 86400;

// All labels of an axis share the form its larger end needs: minutes and seconds below an hour, as
// designed, hours from an hour on, days from a day on; the largest X-maximal included.
TEST(ChartScales, TimeLabelsTakeTheFormOfTheAxis) {
    // Each case gives an axis's start and end in seconds, a value in seconds and the label that
    // value should get.
    const struct {
        double fromSeconds;
        double toSeconds;
        double seconds;
        const char* text;
    } cases[] = {
        {0, 361, 61, "01:01"},
        {0, 361, 360, "06:00"},
        {0, 3601, 600, "0:10:00"}, // the editor's 60 minutes reach the hour
        {0, 3601, 3600, "1:00:00"},
        {0, 7200, 2700, "0:45:00"},
        {0, 7200, 4500, "1:15:00"},
        {86000, 86400 * 2, 86400 + 3600, "1d 01:00:00"},
        {0, 2147483647.0 * 60 + 1, 86400 * 200000.0, "200000d 00:00:00"},
    };
    for (const auto& c : cases) {
        TimeScaleDraw draw;
        // The draw picks the label's form from the axis it is given, not from the value. That is
        // why 600 s shows with hours on an axis that reaches 3601 s.
        draw.setScaleDiv(QwtScaleDiv(c.fromSeconds / Day, c.toSeconds / Day));
        EXPECT_EQ(draw.label(c.seconds / Day).text(), QString::fromLatin1(c.text))
            << c.seconds << " s on an axis to " << c.toSeconds << " s";
    }
}

TEST(ChartScales, TemperatureLabelsAreWholeNumbers) {
    // Rounding goes half away from zero, so -12.5 gives -13, while -0.4 gives 0 with no minus
    // sign.
    EXPECT_EQ(TemperatureText(400), "400");
    EXPECT_EQ(TemperatureText(399.6), "400");
    EXPECT_EQ(TemperatureText(-0.4), "0");
    EXPECT_EQ(TemperatureText(-12.5), "-13");
}

// Converts tick positions from days to seconds, rounded to the millisecond, so that floating error
// in the day fractions does not break exact comparisons.
std::vector<double> SecondsOf(const QList<double>& days) {
    std::vector<double> seconds;
    for (double d : days)
        seconds.push_back(std::round(d * Day * 1000) / 1000);
    return seconds;
}

TEST(ChartScales, TimeTicksFallOnWholeMinutesAndSeconds) {
    TimeScaleEngine engine;
    // Up to 8 major steps and 2 minor steps over 0 to 361 s give a major tick on each whole
    // minute.
    const QwtScaleDiv sixMinutes = engine.divideScale(0, 361 / Day, 8, 2);
    EXPECT_EQ(SecondsOf(sixMinutes.ticks(QwtScaleDiv::MajorTick)),
              (std::vector<double>{0, 60, 120, 180, 240, 300, 360}));
    // A single minor tick between majors is the middle one.
    EXPECT_EQ(SecondsOf(sixMinutes.ticks(QwtScaleDiv::MediumTick)),
              (std::vector<double>{30, 90, 150, 210, 270, 330}))
        << "one minor tick between majors";
    EXPECT_TRUE(sixMinutes.ticks(QwtScaleDiv::MinorTick).isEmpty());

    // Over 61 s, the majors fall every 10 s.
    const QwtScaleDiv oneMinute = engine.divideScale(0, 61 / Day, 8, 2);
    EXPECT_EQ(SecondsOf(oneMinute.ticks(QwtScaleDiv::MajorTick)),
              (std::vector<double>{0, 10, 20, 30, 40, 50, 60}));

    const QwtScaleDiv oneHour = engine.divideScale(0, 3601 / Day, 8, 2);
    EXPECT_EQ(SecondsOf(oneHour.ticks(QwtScaleDiv::MajorTick)),
              (std::vector<double>{0, 600, 1200, 1800, 2400, 3000, 3600}));

    // Scrolled to 1000 to 1361 s, the majors stay on whole minutes, from 1020 s up to 1320 s. The
    // next minute, 1380 s, lies past the end.
    const QwtScaleDiv scrolled = engine.divideScale(1000 / Day, 1361 / Day, 8, 2);
    EXPECT_EQ(SecondsOf(scrolled.ticks(QwtScaleDiv::MajorTick)),
              (std::vector<double>{1020, 1080, 1140, 1200, 1260, 1320}));

    // Labels with days are wider: fewer of them, on whole hours or days.
    const QwtScaleDiv twoDays = engine.divideScale(0, 2, 8, 2);
    // Over two days, the majors fall every 15 hours, which is 54000 s.
    EXPECT_EQ(SecondsOf(twoDays.ticks(QwtScaleDiv::MajorTick)),
              (std::vector<double>{0, 54000, 108000, 162000}));
    const QwtScaleDiv largestXMax = engine.divideScale(0, (2147483647.0 * 60 + 1) / Day, 8, 2);
    // At the largest X maximal there are at most 5 majors, each on a whole number of days.
    EXPECT_LE(largestXMax.ticks(QwtScaleDiv::MajorTick).size(), 5);
    for (double tick : largestXMax.ticks(QwtScaleDiv::MajorTick))
        EXPECT_EQ(tick, std::floor(tick)) << "whole days";
}

// The Y minor grid lines need minor ticks at every span: those the editor allows, and those
// a recording grows the axis to.
TEST(ChartScales, TemperatureTicksHaveMinorTicksBetweenTheMajorsAtEverySpan) {
    TemperatureScaleEngine engine;
    // Checks every whole span from 200 to 1000 degrees, each with up to 8 major and 2 minor steps.
    for (int span = 200; span <= 1000; ++span) {
        const QwtScaleDiv division = engine.divideScale(0, span, 8, 2);
        const QList<double> majors = division.ticks(QwtScaleDiv::MajorTick);
        QList<double> minors = division.ticks(QwtScaleDiv::MinorTick);
        minors.append(division.ticks(QwtScaleDiv::MediumTick));
        ASSERT_GE(majors.size(), 2) << span;
        ASSERT_FALSE(minors.isEmpty()) << "span " << span;
        const double step = majors[1] - majors[0];
        for (double minor : minors) {
            EXPECT_TRUE(division.contains(minor)) << span;
            // The minor's offset from the major just below it. Adding step before fmod keeps the
            // offset non-negative for minors below the first major. It must be above zero, so no
            // minor lands on a major.
            const double fromMajor = std::fmod(minor - majors[0] + step, step);
            EXPECT_GT(fromMajor, 0) << "span " << span << " minor " << minor;
        }
    }
    // Where the plain division has minor ticks of its own, they stay.
    const QwtScaleDiv tens = engine.divideScale(0, 100, 2, 5);
    EXPECT_EQ(tens.ticks(QwtScaleDiv::MinorTick),
              QwtLinearScaleEngine().divideScale(0, 100, 2, 5).ticks(QwtScaleDiv::MinorTick));
}

// A chart on the screen with the window's axes.
class ChartViewTest : public testing::Test {
protected:
    void SetUp() override { ShowLikeTheWindow(chart); }

    // The plot area as drawn now.
    QImage PlotArea() {
        chart.replot();
        return chart.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Counts only inside the area clipped to the image. QRect's right() and bottom() are
    // inclusive, hence the <= comparisons.
    static int CountColor(const QImage& image, const QColor& color, const QRect& area) {
        int count = 0;
        const QRect inside = area.intersected(image.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                count += image.pixelColor(x, y) == color;
        return count;
    }

    // The canvas pixel column of a time in seconds.
    int ColumnOf(double seconds) const {
        // canvasMap turns an X value in days into a canvas pixel position, and the rounding picks
        // the nearest column.
        return qRound(chart.canvasMap(QwtPlot::xBottom).transform(seconds / Day));
    }

    ChartView chart;
};

TEST_F(ChartViewTest, IsConfiguredAsDesigned) {
    // The expected title includes its trailing spaces.
    EXPECT_EQ(chart.title().text(), "Thermograpt   ");
    EXPECT_EQ(chart.title().font().pixelSize(), 12);
    // This grey is the canvas background that the report test uses to find the plot area.
    EXPECT_EQ(chart.canvasBackground().color(), QColor(234, 234, 234));
    EXPECT_EQ(chart.axisWidget(QwtPlot::xBottom)->toolTip(), QStringLiteral("时间(hh:mm:ss)"));
    EXPECT_EQ(chart.axisWidget(QwtPlot::yLeft)->toolTip(), QStringLiteral("温度(℃)"));
    EXPECT_TRUE(chart.axisWidget(QwtPlot::xBottom)->title().isEmpty()) << "axis titles are hints only";
    EXPECT_EQ(chart.Curve(0).title().text(), "Line1");
    EXPECT_EQ(chart.Curve(1).title().text(), "Line2");
    EXPECT_EQ(chart.Curve(0).pen().color(), QColor(0, 132, 0));
    EXPECT_EQ(chart.Curve(1).pen().color(), QColor(221, 0, 0));
    EXPECT_EQ(chart.LineWidth(), 2);
    EXPECT_NE(chart.legend(), nullptr);
    EXPECT_FALSE(chart.AreMarkersVisible(0));
    // A new chart starts with no points.
    EXPECT_EQ(chart.Curve(0).dataSize(), 0u);
}

TEST_F(ChartViewTest, TheYMinorGridLinesAreDrawnAtTheDefaultSpan) {
    const QImage image = PlotArea();
    // More than half a canvas width of pixels in the grid colour shows that minor grid lines are
    // drawn at the default span.
    EXPECT_GT(CountColor(image, QColor(124, 129, 199), image.rect()), image.width() / 2);
}

TEST_F(ChartViewTest, TheAxesShowTheDataAxesAndTheirLabels) {
    const QwtScaleDiv& x = chart.axisScaleDiv(QwtPlot::xBottom);
    EXPECT_EQ(x.lowerBound(), 0);
    // The default X axis runs from 0 to 361 s, and the Y axis goes up to 400.
    EXPECT_DOUBLE_EQ(x.upperBound(), 361 / Day);
    EXPECT_EQ(chart.axisScaleDiv(QwtPlot::yLeft).upperBound(), 400);
    const QwtScaleDraw* timeLabels = chart.axisScaleDraw(QwtPlot::xBottom);
    EXPECT_EQ(timeLabels->label(61 / Day).text(), "01:01");
    EXPECT_EQ(timeLabels->label(3600 / Day).text(), "1:00:00");
    EXPECT_EQ(chart.axisScaleDraw(QwtPlot::yLeft)->label(250).text(), "250");

    // After 500 points at 410 degrees, the X axis keeps its 361 s width and ends at the last
    // point, so it starts at 500 - 361 = 139 s. The Y axis grows to 410.
    for (int second = 1; second <= 500; ++second)
        chart.Data().AddPoint(0, second / Day, 410);
    EXPECT_DOUBLE_EQ(chart.axisScaleDiv(QwtPlot::xBottom).lowerBound(), 139 / Day)
        << "scrolled with the data";
    EXPECT_DOUBLE_EQ(chart.axisScaleDiv(QwtPlot::xBottom).upperBound(), 500 / Day);
    EXPECT_EQ(chart.axisScaleDiv(QwtPlot::yLeft).upperBound(), 410);
}

TEST_F(ChartViewTest, DrawsTheLinesBrokenAtNullPoints) {
    for (int second = 0; second <= 300; ++second) {
        chart.Data().AddPoint(0, second / Day, 100);
        const int index = chart.Data().AddPoint(1, second / Day, 200);
        if (second >= 100 && second < 200)
            chart.Data().SetPointNull(1, index, true);
    }
    const QImage image = PlotArea();
    const QColor line1 = ChartView::ChannelColor(0);
    const QColor line2 = ChartView::ChannelColor(1);
    // A band of full canvas height between the columns of two times.
    const auto band = [&](double fromSecond, double toSecond) {
        return QRect(QPoint(ColumnOf(fromSecond), 0), QPoint(ColumnOf(toSecond), image.height() - 1));
    };
    EXPECT_GT(CountColor(image, line1, band(110, 190)), 100) << "line 1 is unbroken";
    EXPECT_GT(CountColor(image, line2, band(10, 90)), 100);
    EXPECT_EQ(CountColor(image, line2, band(105, 195)), 0) << "line 2 has a gap where its points are null";
    EXPECT_GT(CountColor(image, line2, band(210, 290)), 100);
}

// A run of one point, between null points or all alone on its line, shows as a dot of the line's
// colour at every line width, and nothing of the line's colour is drawn elsewhere.
TEST_F(ChartViewTest, ALonePointIsADotOfTheLinesColour) {
    ChartData& data = chart.Data();
    data.SetPointNull(0, data.AddPoint(0, 100 / Day, 100), true);
    data.AddPoint(0, 150 / Day, 100);
    data.SetPointNull(0, data.AddPoint(0, 200 / Day, 100), true);
    data.AddPoint(1, 250 / Day, 300);
    // A 9 by 9 pixel square centred on the point's canvas position.
    const auto around = [&](double seconds, double degrees) {
        const int row = qRound(chart.canvasMap(QwtPlot::yLeft).transform(degrees));
        return QRect(ColumnOf(seconds) - 4, row - 4, 9, 9);
    };
    // Width 0 is included because Qt draws a zero-width pen as a one-pixel cosmetic line.
    for (int width : {0, 1, 2, 4}) {
        chart.SetLineWidth(width);
        const QImage image = PlotArea();
        const int line1Dot = CountColor(image, ChartView::ChannelColor(0), around(150, 100));
        const int line2Dot = CountColor(image, ChartView::ChannelColor(1), around(250, 300));
        EXPECT_GE(line1Dot, 4) << "width " << width;
        EXPECT_GE(line2Dot, 4) << "width " << width;
        // Every pixel of the colour in the whole canvas must lie in the dot's square, so no
        // segment joins the dot to the null points.
        EXPECT_EQ(CountColor(image, ChartView::ChannelColor(0), image.rect()), line1Dot) << "width " << width;
        EXPECT_EQ(CountColor(image, ChartView::ChannelColor(1), image.rect()), line2Dot) << "width " << width;
    }
}

TEST_F(ChartViewTest, OptionsChangeWhatIsDrawn) {
    for (int second = 0; second <= 300; ++second) {
        chart.Data().AddPoint(0, second / Day, 100);
        chart.Data().AddPoint(1, second / Day, 200);
    }
    // The canvas rectangle in its own coordinates, the same area that PlotArea grabs.
    const QRect all = chart.canvas()->rect();
    const QColor line1 = ChartView::ChannelColor(0);
    const QColor line2 = ChartView::ChannelColor(1);
    const int line1Pixels = CountColor(PlotArea(), line1, all);
    ASSERT_GT(line1Pixels, 0);

    chart.SetLineWidth(3);
    EXPECT_EQ(chart.Curve(0).pen().width(), 3);
    EXPECT_EQ(chart.Curve(1).pen().width(), 3);
    // A wider pen must cover more pixels than the default width of 2.
    EXPECT_GT(CountColor(PlotArea(), line1, all), line1Pixels) << "wider lines cover more pixels";
    chart.SetLineWidth(1);
    EXPECT_LT(CountColor(PlotArea(), line1, all), line1Pixels);

    chart.SetChannelVisible(0, false);
    EXPECT_FALSE(chart.IsChannelVisible(0));
    EXPECT_EQ(CountColor(PlotArea(), line1, all), 0);
    EXPECT_GT(CountColor(PlotArea(), line2, all), 0);
    chart.Data().AddPoint(0, 301 / Day, 100);
    chart.SetChannelVisible(0, true);
    EXPECT_EQ(chart.Data().PointCount(0), 302) << "a hidden line keeps its points";
    EXPECT_GT(CountColor(PlotArea(), line1, all), 0);

    chart.SetMarkersVisible(0, true);
    EXPECT_TRUE(chart.AreMarkersVisible(0));
    EXPECT_FALSE(chart.AreMarkersVisible(1));
    chart.SetMarkersVisible(0, false);
    EXPECT_FALSE(chart.AreMarkersVisible(0));
}

// Drawing only the first, lowest, highest and last point of each pixel column must give
// the very pixels that drawing every point gives.
TEST_F(ChartViewTest, ThinningManyPointsDrawsTheSamePixels) {
    // The fixed seed 3 makes the noise, and so the pixel comparison, the same on every run.
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0, 15);
    for (int i = 0; i < 30000; ++i) {
        const double x = (i * 0.02) / Day; // 600 s, of which the first 239 s have scrolled out
        chart.Data().AddPoint(0, x, std::round(150 + noise(random))); // whole degrees, as the meter reads
        // Line 2 steps back now and then, as a hand-made file may: no skipping by X order.
        const double jitter = (i % 7 == 3 ? -0.05 : 0) / Day;
        const int index =
            chart.Data().AddPoint(1, x + jitter, 250 + 100 * std::sin(i / 800.0) + noise(random));
        if (i % 6000 == 5999)
            chart.Data().SetPointNull(1, index, true);
    }
    ASSERT_TRUE(chart.Data().XNeverDecreases(0));
    ASSERT_FALSE(chart.Data().XNeverDecreases(1));
    for (int width : {1, 2, 3}) {
        chart.SetLineWidth(width);
        const QImage thinned = PlotArea();
        // Drawing with thinning off gives the reference image. Thinning is turned back on before
        // the next width.
        chart.Curve(0).SetDecimated(false);
        chart.Curve(1).SetDecimated(false);
        const QImage full = PlotArea();
        chart.Curve(0).SetDecimated(true);
        chart.Curve(1).SetDecimated(true);
        // QImage equality compares every pixel, so a single differing pixel fails the test.
        EXPECT_EQ(thinned, full) << "line width " << width;
    }
}

} // namespace
