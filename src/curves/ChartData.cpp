/*
 * Keeps the chart's points per channel and its two axis windows, apart from any drawing. AddPoint
 * stores a point in its channel, lets FollowPoint slide the time window and widen the temperature
 * window, then reports through Changed. The other mutators report through Changed as well. Changed
 * either calls the registered handler or, while a hold is active, only notes the change; the
 * release that ends the last hold then fires the handler once. IsDrawable and DrawableWindow keep
 * an axis window within the range drawing can scale.
 */
#include "curves/ChartData.h"

#include "base/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>

const ChartData::Titles& ChartData::ChannelTitles() {
    static const Titles titles = {"Line1", "Line2"};
    return titles;
}

void ChartData::CheckChannel(int channel) {
    if (channel < 0 || channel >= ChannelCount)
        throw ERangeError("Chart channel index " + std::to_string(channel) + " out of bounds");
}

void ChartData::CheckPoint(int channel, int index) const {
    CheckChannel(channel);
    const std::size_t count = channels[channel].Points.size();
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        throw ERangeError("Point index " + std::to_string(index) + " out of bounds (channel " +
                          std::to_string(channel) + " has " + std::to_string(count) + " points)");
}

const std::string& ChartData::ChannelTitle(int channel) const {
    CheckChannel(channel);
    return ChannelTitles()[static_cast<std::size_t>(channel)];
}

int ChartData::AddPoint(int channel, double x, double y) {
    CheckChannel(channel);
    Channel& target = channels[channel];
    // One backward step clears the flag for good; only ClearPoints sets it again. NearestPoint
    // relies on this flag to choose binary search.
    if (!target.Points.empty() && x < target.Points.BackX())
        target.XNeverDecreases = false;
    target.Points.push_back({x, y, false});
    FollowPoint(x, y);
    Changed();
    return static_cast<int>(target.Points.size() - 1);
}

void ChartData::FollowPoint(double x, double y) {
    // The very first point moves the time window to itself once, if it lies outside.
    if (!firstPointSeen) {
        firstPointSeen = true;
        if (x < xAxis.Minimum || x > xAxis.Minimum + xAxis.Span)
            xAxis.Minimum = x;
    }
    // The window keeps its span and slides. With minimum 0 and span 0.01, a point at 0.015 moves
    // the minimum to 0.005.
    if (x > xAxis.Minimum + xAxis.Span)
        xAxis.Minimum = x - xAxis.Span;
    else if (x < xAxis.Minimum)
        xAxis.Minimum = x;

    // The temperature axis grows to take the point and never shrinks by itself. Between
    // extreme ends the span would overflow: it stays the largest finite one.
    if (y > yAxis.Minimum + yAxis.Span)
        yAxis.Span = std::min(y - yAxis.Minimum, std::numeric_limits<double>::max());
    if (y < yAxis.Minimum)
        yAxis.Minimum = y;
}

void ChartData::ClearPoints(int channel) {
    CheckChannel(channel);
    Channel& target = channels[channel];
    target.Points.clear();
    // An empty channel has no decreasing step, so the flag starts over as true.
    target.XNeverDecreases = true;
    Changed();
}

int ChartData::PointCount(int channel) const {
    CheckChannel(channel);
    return static_cast<int>(channels[channel].Points.size());
}

double ChartData::PointX(int channel, int index) const {
    CheckPoint(channel, index);
    return channels[channel].Points.X(static_cast<std::size_t>(index));
}

double ChartData::PointY(int channel, int index) const {
    CheckPoint(channel, index);
    return channels[channel].Points.Y(static_cast<std::size_t>(index));
}

bool ChartData::IsNullPoint(int channel, int index) const {
    CheckPoint(channel, index);
    return channels[channel].Points.IsNull(static_cast<std::size_t>(index));
}

void ChartData::SetPointNull(int channel, int index, bool null) {
    CheckPoint(channel, index);
    channels[channel].Points.SetNull(static_cast<std::size_t>(index), null);
    Changed();
}

const ChartPointStore& ChartData::Points(int channel) const {
    CheckChannel(channel);
    return channels[channel].Points;
}

void ChartData::ReservePoints(int channel, std::size_t additional) {
    CheckChannel(channel);
    auto& points = channels[channel].Points;
    points.reserve(points.size() + additional);
}

bool ChartData::XNeverDecreases(int channel) const {
    CheckChannel(channel);
    return channels[channel].XNeverDecreases;
}

int ChartData::NearestPoint(int channel, double x) const {
    CheckChannel(channel);
    const Channel& source = channels[channel];
    const auto& points = source.Points;
    if (points.empty())
        return -1;
    const auto closer = [x](const ChartPoint& a, const ChartPoint& b) {
        return std::fabs(a.X - x) < std::fabs(b.X - x);
    };
    // When X is out of order, only a full scan can find the nearest point.
    if (!source.XNeverDecreases)
        return static_cast<int>(std::min_element(points.begin(), points.end(), closer) - points.begin());
    // lower_bound finds the first point whose X is at or past x.
    auto nearest = std::lower_bound(points.begin(), points.end(), x,
                                    [](const ChartPoint& p, double value) { return p.X < value; });
    // Steps back when x lies beyond every point, or when the point before is at least as near, so
    // ties go to the earlier point. For example, X values 0, 1, 2 with x = 1.5 give index 1, and x
    // = 5 gives index 2.
    if (nearest == points.end() || (nearest != points.begin() && !closer(*nearest, *std::prev(nearest))))
        --nearest;
    return static_cast<int>(nearest - points.begin());
}

void ChartData::SetXAxis(double minimum, double span) {
    xAxis = {minimum, span};
    Changed();
}

void ChartData::SetYMinimum(double minimum) {
    yAxis.Minimum = minimum;
    Changed();
}

void ChartData::SetYSpan(double span) {
    yAxis.Span = span;
    Changed();
}

void ChartData::SetChangeHandler(std::function<void()> handler) {
    changeHandler = std::move(handler);
}

void ChartData::HoldRepaint() {
    ++holdCount;
}

void ChartData::ReleaseRepaint() {
    // Surplus releases are ignored. Only the release that ends the last hold may fire, and only if
    // a change came in meanwhile.
    if (holdCount > 0 && --holdCount == 0 && changedWhileHeld) {
        changedWhileHeld = false;
        if (changeHandler)
            changeHandler();
    }
}

void ChartData::Changed() {
    if (holdCount > 0)
        changedWhileHeld = true;
    else if (changeHandler)
        changeHandler();
}

bool IsDrawable(AxisWindow window) {
    // isfinite(end) also catches an overflowing sum and a NaN minimum or span.
    const double end = window.Minimum + window.Span;
    return std::isfinite(end) && window.Span > 0 && std::fabs(window.Minimum) <= DrawableAxisLimit &&
           std::fabs(end) <= DrawableAxisLimit;
}

AxisWindow DrawableWindow(AxisWindow window, double minimumSpan) {
    if (IsDrawable(window) && window.Span >= minimumSpan)
        return window;
    const auto limited = [](double value) {
        // NaN becomes 0, and every other value, infinities included, is clamped to the limit.
        return std::isnan(value) ? 0.0 : std::clamp(value, -DrawableAxisLimit, DrawableAxisLimit);
    };
    const double minimum = limited(window.Minimum);
    // The end is clamped on its own, not as minimum plus span, which may overflow.
    const double end = limited(window.Minimum + window.Span);
    // A span of zero or below is raised to minimumSpan, e.g. {5, 0} with minimumSpan 1 gives {5,
    // 1}. A window at the top opens downwards: minimum 1e300 with minimumSpan 1e299 gives {9e299,
    // 1e299}.
    const double span = std::max(end - minimum, minimumSpan);
    // A window pressed against the upper limit opens downwards.
    if (minimum + span > DrawableAxisLimit)
        return {DrawableAxisLimit - span, span};
    return {minimum, span};
}
