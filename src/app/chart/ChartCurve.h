#pragma once

#include <qwt_plot_curve.h>
#include <qwt_series_data.h>

#include <QPointF>

class ChartData;
class ChartPointStore;

// One channel of the chart data as Qwt reads it: no copy, every call reads the data.
class ChartSeries : public QwtSeriesData<QPointF> {
public:
    ChartSeries(const ChartData& data, int channel);
    size_t size() const override;
    QPointF sample(size_t index) const override;
    // The bounds of the non-null points. Not on the drawing path: the curves do not scale the axes.
    QRectF boundingRect() const override;
    bool IsNull(size_t index) const;
    const ChartPointStore& Points() const;
    bool XNeverDecreases() const;

private:
    const ChartData& data;
    int channel;
};

// A channel's line: broken at null points, a run of one point drawn as a dot, and drawn from at most six
// points (the first two, the lowest, the highest, the last two) of each run of consecutive points that fall
// into one pixel column, which draws the same pixels as all of them.
class ChartCurve : public QwtPlotCurve {
public:
    ChartCurve(const ChartData& data, int channel);
    const ChartSeries& Series() const;
    void SetDecimated(bool on) { decimated = on; }

protected:
    void drawLines(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                   const QRectF& canvasRect, int from, int to) const override;
    void drawSymbols(QPainter* painter, const QwtSymbol& symbol, const QwtScaleMap& xMap,
                     const QwtScaleMap& yMap, const QRectF& canvasRect, int from, int to) const override;

private:
    bool decimated = true;
};
