/*
 * Turns wheel, key, double-click and drag input on the chart's canvas into changes of the chart's
 * shown view. Every zoom and pan starts from ShownXAxis and ShownYAxis, changes the windows and
 * passes them to SetUserView, so the data's own axis windows are never touched. Home calls
 * FollowData, which drops the user's view. The two ChartPanner objects route drags to PanBy rather
 * than letting Qwt move the axes.
 */
#include "app/chart/ChartZoom.h"

#include "app/chart/ChartView.h"

#include <qwt_scale_map.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The narrowest views: one second of time, one degree.
constexpr double NarrowestSpanX = 1.0 / 86400;
constexpr double NarrowestSpanY = 1;

// Scales the span and keeps fixedValue at the same fraction of the window. Example: minimum 0,
// span 10, fixed 4, factor 0.5 gives span 5, scale 0.5 and minimum 4 - 4 × 0.5 = 2, so the window
// is 2 to 7 and 4 stays at 40%. A zero span keeps its minimum.
AxisWindow Zoomed(const AxisWindow& window, double fixedValue, double factor, double narrowest) {
    const double span = std::max(window.Span * factor, narrowest);
    const double scale = window.Span == 0 ? 1 : span / window.Span;
    return {fixedValue - (fixedValue - window.Minimum) * scale, span};
}

} // namespace

ChartZoom::ChartZoom(ChartView& chart) : QwtPlotMagnifier(chart.canvas()), chart(chart) {
    // The right button belongs to the cursor's menu.
    setMouseButton(Qt::NoButton);
    // Wheel focus lets the canvas take focus on a click or a wheel turn, so it receives the Home
    // key.
    chart.canvas()->setFocusPolicy(Qt::WheelFocus);
    // The panners are created as children of the canvas and are owned by it.
    auto* middleDrag = new ChartPanner(*this, chart);
    middleDrag->setMouseButton(Qt::MiddleButton);
    auto* shiftDrag = new ChartPanner(*this, chart);
    shiftDrag->setMouseButton(Qt::LeftButton, Qt::ShiftModifier);
}

void ChartZoom::ZoomAt(const QPointF& canvasPosition, double factor, Qt::Orientation axis) {
    AxisWindow x = chart.ShownXAxis();
    AxisWindow y = chart.ShownYAxis();
    if (axis == Qt::Horizontal) {
        // The current canvas map turns the pointer's pixel into the axis value that must stay
        // under it.
        const double fixed = chart.canvasMap(QwtPlot::xBottom).invTransform(canvasPosition.x());
        x = Zoomed(x, fixed, factor, NarrowestSpanX);
    } else {
        const double fixed = chart.canvasMap(QwtPlot::yLeft).invTransform(canvasPosition.y());
        y = Zoomed(y, fixed, factor, NarrowestSpanY);
    }
    chart.SetUserView(x, y);
}

void ChartZoom::PanBy(int dx, int dy) {
    const QwtScaleMap xMap = chart.canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = chart.canvasMap(QwtPlot::yLeft);
    AxisWindow x = chart.ShownXAxis();
    AxisWindow y = chart.ShownYAxis();
    // A pixel offset becomes a value offset measured from the map's first pixel. Example: 10 days
    // over 500 pixels, dx = 50 gives 1 day, and the minimum drops by 1, so the content follows the
    // drag to the right.
    x.Minimum -= xMap.invTransform(xMap.p1() + dx) - xMap.invTransform(xMap.p1());
    y.Minimum -= yMap.invTransform(yMap.p1() + dy) - yMap.invTransform(yMap.p1());
    chart.SetUserView(x, y);
}

void ChartZoom::Home() {
    chart.FollowData();
}

bool ChartZoom::eventFilter(QObject* watched, QEvent* event) {
    // Only events on the canvas (the magnifier's parent), and only while zooming is enabled, are
    // checked for going home; both handled events are consumed.
    if (watched == parent() && isEnabled()) {
        if (event->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Home();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Home) {
            Home();
            return true;
        }
    }
    return QwtPlotMagnifier::eventFilter(watched, event);
}

void ChartZoom::widgetWheelEvent(QWheelEvent* event) {
    // One wheel notch is 120 units of angle, so a fine-grained wheel sending 60 counts as half a
    // notch. A purely horizontal scroll gives 0 and is ignored.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    // Forward zooms in.
    const double factor = std::pow(wheelFactor(), notches);
    const Qt::Orientation axis =
        event->modifiers().testFlag(Qt::ControlModifier) ? Qt::Vertical : Qt::Horizontal;
    ZoomAt(event->position(), factor, axis);
}

// The magnifier's keys zoom the time axis around the middle of the plot.
void ChartZoom::rescale(double factor) {
    // The pivot is the centre of the canvas's contents rectangle, in canvas coordinates like a
    // wheel position.
    ZoomAt(QRectF(chart.canvas()->contentsRect()).center(), factor, Qt::Horizontal);
}

ChartPanner::ChartPanner(ChartZoom& zoom, ChartView& chart) : QwtPlotPanner(chart.canvas()), zoom(zoom) {}

void ChartPanner::moveCanvas(int dx, int dy) {
    // The drag's pixel offset goes to the shown view through PanBy.
    zoom.PanBy(dx, dy);
}
