#include "app/chart/ChartCurve.h"

#include "curves/ChartData.h"

#include <qwt_clipper.h>
#include <qwt_painter.h>
#include <qwt_scale_map.h>

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The whole number at or below a value of the clamped, finite column range.
long long ColumnOf(double position) {
    const auto column = static_cast<long long>(position);
    return column > position ? column - 1 : column;
}

// Appends points to a polyline, keeping of each run of consecutive points in one pixel
// column only those that shape what is drawn there, in their order: the first two and the
// last two (the line's joins and caps follow their directions) and the lowest and the
// highest after the first (the extent). Points beyond the left or right edge share one
// column on each side: lines between them are never visible.
class ColumnDecimator {
public:
    ColumnDecimator(QPolygonF& polyline, double left, double right, double columnsPerUnit)
        : polyline(polyline), left(left), right(right), columnsPerUnit(columnsPerUnit) {}

    void Add(const QPointF& point) {
        // Written so that a NaN lands in the left column too.
        const double x = point.x() > left ? std::min(point.x(), right) : left;
        const long long column = ColumnOf(x * columnsPerUnit);
        if (count > 0 && column == currentColumn) {
            const Kept added{point, count++};
            if (added.order == 1)
                second = added;
            // The extremes after the first point, the earliest of equals: an extreme that
            // the line turns at lights its end pixel as all the points would.
            if (low.order == 0 || point.y() < low.point.y())
                low = added;
            if (high.order == 0 || point.y() > high.point.y())
                high = added;
            beforeLast = last;
            last = added;
            return;
        }
        Flush();
        currentColumn = column;
        first = second = low = high = beforeLast = last = {point, 0};
        count = 1;
    }

    void Flush() {
        if (count == 0)
            return;
        Kept kept[] = {first, second, low, high, beforeLast, last};
        std::sort(std::begin(kept), std::end(kept),
                  [](const Kept& a, const Kept& b) { return a.order < b.order; });
        int previous = -1;
        for (const Kept& k : kept) {
            if (k.order != previous)
                polyline.append(k.point);
            previous = k.order;
        }
        count = 0;
    }

private:
    struct Kept {
        QPointF point;
        int order = 0;
    };

    QPolygonF& polyline;
    const double left;
    const double right;
    const double columnsPerUnit;
    long long currentColumn = 0;
    int count = 0;
    Kept first, second, low, high, beforeLast, last;
};

// As std::round, but without a library call; values this large are whole numbers already.
double RoundToPixel(double value) {
    if (!(std::fabs(value) < 4.5e15))
        return value;
    return static_cast<double>(static_cast<long long>(value + (value < 0 ? -0.5 : 0.5)));
}

// Narrows [from, to] to the points within [left, right] and one more on each side, which
// enter the view from beyond its edges. Only for X values that never decrease.
void NarrowToView(const ChartPointStore& points, double left, double right, int& from, int& to) {
    const auto byX = [](const ChartPoint& p, double x) { return p.X < x; };
    const auto begin = points.begin() + from;
    const auto end = points.begin() + to + 1;
    const auto first = std::lower_bound(begin, end, left, byX);
    const auto last = std::lower_bound(first, end, std::nextafter(right, HUGE_VAL), byX);
    from = static_cast<int>(std::max(first - points.begin() - 1, static_cast<std::ptrdiff_t>(from)));
    to = static_cast<int>(std::min(last - points.begin(), static_cast<std::ptrdiff_t>(to)));
}

// Points per piece when a wide line is drawn in pieces.
constexpr int PiecePoints = 32;

// Stroking one long wide polyline is slow in Qt's raster engine, so wide lines are drawn in
// pieces that overlap by one segment: each join then lies wholly inside one piece, and with
// flat caps the pieces' ends lie inside their neighbours, which gives the very pixels of
// the whole line. Thin lines are fast whole, and pieces would change their pixels.
void DrawPolyline(QPainter* painter, const QPolygonF& polyline) {
    const QPen& pen = painter->pen();
    const bool thin = pen.isCosmetic() || pen.widthF() <= 1;
    if (thin || pen.capStyle() != Qt::FlatCap || polyline.size() <= PiecePoints) {
        painter->drawPolyline(polyline);
        return;
    }
    for (int start = 0; start + 1 < polyline.size(); start += PiecePoints - 2)
        painter->drawPolyline(polyline.constData() + start, std::min(PiecePoints, polyline.size() - start));
}

// Whether a run's points span any distance: a run whose points all fall on one spot (a lone point
// between nulls, or alone) would draw no line at all.
bool HasExtent(const QPolygonF& polyline) {
    return std::any_of(polyline.begin(), polyline.end(),
                       [&polyline](const QPointF& point) { return point != polyline.first(); });
}

// A run without extent as a dot of the line's colour, a little wider than the line, so that it is
// seen beside it.
void DrawDot(QPainter* painter, const QPointF& at) {
    const QPen& pen = painter->pen();
    const double radius = (std::max(pen.widthF(), 1.0) + 2) / 2;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(pen.color());
    painter->drawEllipse(at, radius, radius);
    painter->restore();
}

} // namespace

ChartSeries::ChartSeries(const ChartData& data, int channel) : data(data), channel(channel) {}

size_t ChartSeries::size() const {
    return data.Points(channel).size();
}

QPointF ChartSeries::sample(size_t index) const {
    const ChartPointStore& points = data.Points(channel);
    return {points.X(index), points.Y(index)};
}

bool ChartSeries::IsNull(size_t index) const {
    return data.Points(channel).IsNull(index);
}

const ChartPointStore& ChartSeries::Points() const {
    return data.Points(channel);
}

bool ChartSeries::XNeverDecreases() const {
    return data.XNeverDecreases(channel);
}

QRectF ChartSeries::boundingRect() const {
    double left = std::numeric_limits<double>::infinity();
    double right = -left;
    double bottom = left;
    double top = -left;
    for (const ChartPoint point : data.Points(channel)) {
        if (point.Null)
            continue;
        left = std::min(left, point.X);
        right = std::max(right, point.X);
        bottom = std::min(bottom, point.Y);
        top = std::max(top, point.Y);
    }
    if (left > right)
        return QRectF(1.0, 1.0, -2.0, -2.0); // Qwt's "no bounds"
    return QRectF(left, bottom, right - left, top - bottom);
}

ChartCurve::ChartCurve(const ChartData& data, int channel)
    : QwtPlotCurve(QString::fromStdString(data.ChannelTitle(channel))) {
    setSamples(new ChartSeries(data, channel));
    // The axes follow the data by their own rules; scanning every point for bounds would
    // only cost time on each repaint.
    setItemAttribute(QwtPlotItem::AutoScale, false);
    setLegendAttribute(QwtPlotCurve::LegendShowLine, true);
}

const ChartSeries& ChartCurve::Series() const {
    return static_cast<const ChartSeries&>(*data());
}

void ChartCurve::drawLines(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                           const QRectF& canvasRect, int from, int to) const {
    const bool align = QwtPainter::roundingAlignment(painter);
    const double penWidth = std::max(1.0, painter->pen().widthF());
    const QRectF clipRect = canvasRect.adjusted(-penWidth, -penWidth, penWidth, penWidth);
    // Columns of the device's pixels, also when the painter scales (printing).
    const double columnsPerUnit = decimated ? std::max(std::fabs(painter->transform().m11()), 1e-9) : 0;

    QPolygonF polyline;
    ColumnDecimator decimator(polyline, clipRect.left() - 1, clipRect.right() + 1, columnsPerUnit);
    const auto drawRun = [&] {
        decimator.Flush();
        if (HasExtent(polyline))
            DrawPolyline(painter, QwtClipper::clipPolygonF(clipRect, polyline, false));
        else if (!polyline.isEmpty() && clipRect.contains(polyline.first()))
            DrawDot(painter, polyline.first());
        polyline.clear();
    };
    const ChartPointStore& points = Series().Points();
    if (Series().XNeverDecreases()) {
        const double edgeA = xMap.invTransform(clipRect.left());
        const double edgeB = xMap.invTransform(clipRect.right());
        NarrowToView(points, std::min(edgeA, edgeB), std::max(edgeA, edgeB), from, to);
    }
    for (int i = from; i <= to; ++i) {
        const ChartPoint sample = points[static_cast<size_t>(i)];
        if (sample.Null) {
            drawRun();
            continue;
        }
        QPointF point(xMap.transform(sample.X), yMap.transform(sample.Y));
        if (align)
            point = QPointF(RoundToPixel(point.x()), RoundToPixel(point.y()));
        if (decimated)
            decimator.Add(point);
        else
            polyline.append(point);
    }
    drawRun();
}

void ChartCurve::drawSymbols(QPainter* painter, const QwtSymbol& symbol, const QwtScaleMap& xMap,
                             const QwtScaleMap& yMap, const QRectF& canvasRect, int from, int to) const {
    const ChartSeries& series = Series();
    int runStart = from;
    for (int i = from; i <= to + 1; ++i) {
        if (i <= to && !series.IsNull(static_cast<size_t>(i)))
            continue;
        if (i > runStart)
            QwtPlotCurve::drawSymbols(painter, symbol, xMap, yMap, canvasRect, runStart, i - 1);
        runStart = i + 1;
    }
}
