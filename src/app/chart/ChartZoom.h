#pragma once

#include <qwt_plot_magnifier.h>
#include <qwt_plot_panner.h>

#include <QPointF>

class ChartView;

// Zoom and pan of the chart's view. The wheel zooms the time axis around the pointer,
// Ctrl+wheel the temperature axis; a drag with the middle button, or with Shift and the
// left button, pans. A double-click or the Home key returns to the view that follows the
// recording. Only the chart's shown view changes: its data's axis windows go on following
// new points, and become the view again on the way home.
class ChartZoom : public QwtPlotMagnifier {
    Q_OBJECT

public:
    explicit ChartZoom(ChartView& chart);

    // Scales the span of the axis by factor (below 1 zooms in), keeping the value under the
    // canvas position where it is.
    void ZoomAt(const QPointF& canvasPosition, double factor, Qt::Orientation axis);
    // Moves the view so that what was at canvas pixel p is now at p + (dx, dy).
    void PanBy(int dx, int dy);
    void Home();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void widgetWheelEvent(QWheelEvent* event) override;
    void rescale(double factor) override;

private:
    ChartView& chart;
};

// A panner whose moves go to the chart's shown view instead of its axes.
class ChartPanner : public QwtPlotPanner {
public:
    ChartPanner(ChartZoom& zoom, ChartView& chart);
    void moveCanvas(int dx, int dy) override;

private:
    ChartZoom& zoom;
};
