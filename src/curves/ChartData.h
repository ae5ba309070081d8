#pragma once

#include "curves/ChartPointStore.h"

#include <array>
#include <functional>
#include <string>

// The visible window of an axis: [Minimum, Minimum + Span].
struct AxisWindow {
    double Minimum = 0;
    double Span = 0;
};

// The largest magnitude an axis end may have when drawn: beyond it the scale arithmetic
// (end minus start, times the pixels) would overflow and the axis would lose its labels.
constexpr double DrawableAxisLimit = 1e300;

// Whether the window can be drawn as it stands: finite ends within the limit, a positive span.
bool IsDrawable(AxisWindow window);
// The window as it is drawn: its ends brought within the limit and a span of at least
// minimumSpan, so that any finite values (and a span of 0 or below) still give an axis.
AxisWindow DrawableWindow(AxisWindow window, double minimumSpan);

// The chart's data without any drawing: two channels ("Line1", "Line2") of points and
// the state of the shared X (time) and Y (temperature) axes, which follow every added
// point. Whoever draws it registers a change handler; a repaint hold turns the
// notifications of a bulk load into one.
class ChartData {
public:
    static constexpr int ChannelCount = 2;
    using Titles = std::array<std::string, ChannelCount>;

    // The same in every chart; a curve file's header names them.
    static const Titles& ChannelTitles();

    // Raises ERangeError for an index that is no channel's.
    static void CheckChannel(int channel);
    const std::string& ChannelTitle(int channel) const;

    // Appends a non-null point and lets both axes follow it; returns its index.
    int AddPoint(int channel, double x, double y);
    // Removes every point of the channel; the axes stay as they are.
    void ClearPoints(int channel);
    int PointCount(int channel) const;
    double PointX(int channel, int index) const;
    double PointY(int channel, int index) const;
    bool IsNullPoint(int channel, int index) const;
    void SetPointNull(int channel, int index, bool null);
    const ChartPointStore& Points(int channel) const;
    // Makes room in the chunk list for that many more points; the points never move anyway.
    void ReservePoints(int channel, std::size_t additional);
    // Whether each point's X is at least its predecessor's, as in every recording.
    bool XNeverDecreases(int channel) const;
    // The index of the point whose X lies nearest to x, -1 when the channel is empty. Logarithmic while the
    // channel's X values never decrease.
    int NearestPoint(int channel, double x) const;

    AxisWindow XAxis() const { return xAxis; }
    AxisWindow YAxis() const { return yAxis; }
    void SetXAxis(double minimum, double span);
    void SetYMinimum(double minimum);
    void SetYSpan(double span);

    // Called after every change of points or axes, unless a repaint hold is active.
    void SetChangeHandler(std::function<void()> handler);
    // Holds may nest; releasing the last one calls the change handler once if anything
    // changed meanwhile.
    void HoldRepaint();
    void ReleaseRepaint();

private:
    struct Channel {
        ChartPointStore Points;
        bool XNeverDecreases = true;
    };

    void CheckPoint(int channel, int index) const;
    void FollowPoint(double x, double y);
    void Changed();

    Channel channels[ChannelCount];
    AxisWindow xAxis;
    AxisWindow yAxis;
    bool firstPointSeen = false;
    std::function<void()> changeHandler;
    int holdCount = 0;
    bool changedWhileHeld = false;
};

// Holds the chart's repaint for a scope, also when the scope is left by an exception.
class RepaintHold {
public:
    explicit RepaintHold(ChartData& chart) : chart(chart) { chart.HoldRepaint(); }
    ~RepaintHold() { chart.ReleaseRepaint(); }
    RepaintHold(const RepaintHold&) = delete;
    RepaintHold& operator=(const RepaintHold&) = delete;

private:
    ChartData& chart;
};
