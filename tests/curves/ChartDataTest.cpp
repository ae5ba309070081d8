/*
 * Checks ChartData, the two-channel point list behind the chart: per-channel indices with range
 * checks, null flags, axis windows that follow added points, change notification and the
 * nearest-point search. X values are fractions of a day, so second n is passed as n / Day. SetUp
 * gives every test the recording's axes, and Record feeds both channels one point per second so
 * the scrolling tests can count in whole seconds. Notifications are counted through
 * SetChangeHandler, and RepaintHold scopes show how a batch of changes collapses into one call.
 */
#include "curves/ChartData.h"
#include "base/Exception.h"

#include <gtest/gtest.h>

namespace {

constexpr double Day = 86400;

// The chart as the window sets it up: 6 minutes 1 second of time, 0..400 degrees.
class ChartDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        chart.SetXAxis(0, 361 / Day);
        chart.SetYMinimum(0);
        chart.SetYSpan(400);
    }
    // Adds one point per second to both channels, as a recording does.
    void Record(int firstSecond, int lastSecond, double y = 25) {
        for (int second = firstSecond; second <= lastSecond; ++second) {
            chart.AddPoint(0, second / Day, y);
            chart.AddPoint(1, second / Day, y);
        }
    }
    ChartData chart;
};

TEST_F(ChartDataTest, KeepsPointsPerChannelInOrder) {
    EXPECT_EQ(chart.ChannelTitle(0), "Line1");
    EXPECT_EQ(chart.ChannelTitle(1), "Line2");
    // AddPoint returns the new point's index within its own channel, which is why channel 1's
    // first point is 0 again.
    EXPECT_EQ(chart.AddPoint(0, 1 / Day, 25), 0);
    EXPECT_EQ(chart.AddPoint(0, 2 / Day, 26), 1);
    EXPECT_EQ(chart.AddPoint(1, 1 / Day, 24), 0);
    EXPECT_EQ(chart.PointCount(0), 2);
    EXPECT_EQ(chart.PointCount(1), 1);
    EXPECT_EQ(chart.PointX(0, 1), 2 / Day);
    EXPECT_EQ(chart.PointY(0, 1), 26);
    EXPECT_EQ(chart.PointY(1, 0), 24);
    EXPECT_FALSE(chart.IsNullPoint(0, 1));

    chart.SetPointNull(0, 1, true);
    EXPECT_TRUE(chart.IsNullPoint(0, 1));
    EXPECT_FALSE(chart.IsNullPoint(0, 0));
    chart.SetPointNull(0, 1, false);
    EXPECT_FALSE(chart.IsNullPoint(0, 1));

    chart.ClearPoints(0);
    EXPECT_EQ(chart.PointCount(0), 0);
    EXPECT_EQ(chart.PointCount(1), 1) << "the other channel keeps its points";
}

TEST_F(ChartDataTest, RefusesIndicesOutOfBounds) {
    chart.AddPoint(0, 0, 1);
    // Each accessor throws ERangeError for a point index past the end or below zero, and for a
    // channel outside 0 and 1; the count check at the end shows the failed calls added nothing.
    EXPECT_THROW(chart.PointX(0, 1), ERangeError);
    EXPECT_THROW(chart.PointY(0, -1), ERangeError);
    EXPECT_THROW(chart.IsNullPoint(1, 0), ERangeError);
    EXPECT_THROW(chart.SetPointNull(1, 0, true), ERangeError);
    EXPECT_THROW(chart.AddPoint(2, 0, 1), ERangeError);
    EXPECT_THROW(chart.PointCount(-1), ERangeError);
    EXPECT_THROW(chart.ClearPoints(2), ERangeError);
    EXPECT_EQ(chart.PointCount(0), 1);
}

TEST_F(ChartDataTest, TimeWindowScrollsSoThatTheNewestPointSitsAtTheRightEdge) {
    Record(1, 361);
    EXPECT_EQ(chart.XAxis().Minimum, 0) << "361 s still fit the window";
    Record(362, 362);
    // At 362 s the point would fall past the right edge of [0, 361 s], so the minimum becomes 362
    // − 361 = 1 s, which puts the point exactly at Minimum + Span.
    EXPECT_DOUBLE_EQ(chart.XAxis().Minimum, 362 / Day - 361 / Day);
    Record(363, 1000);
    EXPECT_DOUBLE_EQ(chart.XAxis().Minimum, 1000 / Day - 361 / Day);
    EXPECT_DOUBLE_EQ(chart.XAxis().Span, 361 / Day) << "the span never changes by itself";
}

TEST_F(ChartDataTest, ClearingKeepsTheAxesAndANewRecordingStartsTheWindowAtItsFirstPoint) {
    Record(1, 1000);
    const AxisWindow scrolled = chart.XAxis();
    chart.ClearPoints(0);
    chart.ClearPoints(1);
    EXPECT_EQ(chart.XAxis().Minimum, scrolled.Minimum);
    EXPECT_EQ(chart.XAxis().Span, scrolled.Span);

    Record(1, 1);
    // The scrolled window lay at [639 s, 1000 s]; the first point after clearing pulls the minimum
    // back to its own X, 1 s.
    EXPECT_EQ(chart.XAxis().Minimum, 1 / Day) << "back to the first new point, not to 0";
}

TEST_F(ChartDataTest, OnlyTheFirstPointEverMovesTheWindowToItself) {
    chart.SetXAxis(0, 10);
    chart.AddPoint(0, 100, 0);
    EXPECT_EQ(chart.XAxis().Minimum, 100) << "the first point lies at the left edge";

    chart.ClearPoints(0);
    chart.SetXAxis(0, 10);
    chart.AddPoint(0, 100, 0);
    // The points and axes are the same as in the first case, yet the window now becomes [90, 100]
    // instead of [100, 110], so the chart keeps some record of having held points that ClearPoints
    // does not reset.
    EXPECT_EQ(chart.XAxis().Minimum, 90) << "later points scroll the window to the right edge";

    ChartData inside;
    inside.SetXAxis(0, 10);
    inside.AddPoint(0, 5, 0);
    EXPECT_EQ(inside.XAxis().Minimum, 0) << "a first point inside the window moves nothing";
}

TEST_F(ChartDataTest, TemperatureAxisGrowsAndNeverShrinksByItself) {
    chart.AddPoint(0, 1 / Day, 245);
    EXPECT_EQ(chart.YAxis().Span, 400);
    chart.AddPoint(0, 2 / Day, 450);
    EXPECT_EQ(chart.YAxis().Minimum, 0);
    EXPECT_EQ(chart.YAxis().Span, 450) << "the top grows to the new value";
    chart.AddPoint(1, 3 / Day, 100);
    EXPECT_EQ(chart.YAxis().Span, 450);

    chart.AddPoint(1, 4 / Day, -10);
    // With the minimum at -10 and the span left at 450, the top drops from 450 to 440, below the
    // 450 point added earlier.
    EXPECT_EQ(chart.YAxis().Minimum, -10);
    EXPECT_EQ(chart.YAxis().Span, 450) << "the minimum moves, the span stays";

    // The spin editor restores the span; the next point above the top grows it again.
    chart.SetYMinimum(0);
    chart.SetYSpan(200);
    chart.AddPoint(0, 5 / Day, 199);
    EXPECT_EQ(chart.YAxis().Span, 200);
    chart.AddPoint(0, 6 / Day, 245);
    // 245 is above the top 0 + 200, so the span grows to exactly 245 while the minimum stays 0.
    EXPECT_EQ(chart.YAxis().Span, 245);

    chart.ClearPoints(0);
    chart.ClearPoints(1);
    EXPECT_EQ(chart.YAxis().Span, 245) << "removing points changes no axis";
}

TEST_F(ChartDataTest, NotifiesEveryChangeAndOnceForAHeldLoad) {
    int changes = 0;
    chart.SetChangeHandler([&] { ++changes; });
    chart.AddPoint(0, 0, 1);
    chart.SetPointNull(0, 0, true);
    chart.SetYSpan(300);
    chart.ClearPoints(0);
    // Outside a hold, every mutating call notifies on its own: one notification for each of the
    // four calls.
    EXPECT_EQ(changes, 4);

    changes = 0;
    {
        RepaintHold outer(chart);
        {
            RepaintHold inner(chart);
            for (int i = 0; i < 1000; ++i)
                chart.AddPoint(1, i / Day, i);
        }
        EXPECT_EQ(changes, 0) << "still held by the outer hold";
    }
    // Holds nest: only the end of the outermost one notifies, and it does so once, however many
    // points were added inside.
    EXPECT_EQ(changes, 1);

    { RepaintHold idle(chart); }
    EXPECT_EQ(changes, 1) << "nothing changed, nothing to repaint";

    try {
        // The hold ends while the exception unwinds, so the point added before the throw still
        // brings one notification.
        RepaintHold failing(chart);
        chart.AddPoint(0, 0, 1);
        throw Exception("load failed");
    } catch (const Exception&) {
    }
    EXPECT_EQ(changes, 2) << "a failing load repaints too";
}

TEST_F(ChartDataTest, FindsTheNearestPointInSortedAndUnsortedChannels) {
    EXPECT_EQ(chart.NearestPoint(0, 5), -1);
    for (double x : {1.0, 2.0, 4.0, 8.0})
        chart.AddPoint(0, x, x * 10);
    EXPECT_EQ(chart.NearestPoint(0, -100), 0);
    EXPECT_EQ(chart.NearestPoint(0, 2.9), 1);
    EXPECT_EQ(chart.NearestPoint(0, 3.1), 2);
    // 3.0 lies 1 from both 2 and 4, and the search keeps index 1.
    EXPECT_EQ(chart.NearestPoint(0, 3.0), 1) << "a tie goes to the earlier point";
    EXPECT_EQ(chart.NearestPoint(0, 8.0), 3);
    EXPECT_EQ(chart.NearestPoint(0, 100), 3);

    for (double x : {9.0, 3.0, 7.0})
        chart.AddPoint(1, x, x);
    // Channel 1 is unsorted (9, 3, 7): 2.0 is nearest 3 at index 1, 6.5 nearest 7 at index 2 and
    // 100 nearest 9 at index 0, so the answers are those of a search over every point, not of a
    // search that assumes order.
    EXPECT_EQ(chart.NearestPoint(1, 2.0), 1);
    EXPECT_EQ(chart.NearestPoint(1, 6.5), 2);
    EXPECT_EQ(chart.NearestPoint(1, 100), 0);
}

} // namespace
