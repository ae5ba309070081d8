/*
 * Draws one figure's trend over runs with Qwt: a curve of points at x = 1, 2, and so on, plus five
 * horizontal markers for the mean, mean ± 3σ and the lower and upper limits. The constructor
 * attaches the grid, curve and markers once. Show then replaces the samples, places or hides each
 * marker, and calls FitScales to set both axes by hand before replotting.
 */
#include "app/runs/TrendPlot.h"

#include <qwt_legend.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_marker.h>
#include <qwt_symbol.h>

#include <QVector>

#include <algorithm>
#include <optional>

namespace {

// Makes a horizontal line attached to the plot, labelled at its right top and shown in the legend
// as a flat 16×2 icon.
QwtPlotMarker* Line(QwtPlot& plot, const QString& title, const QPen& pen) {
    auto* marker = new QwtPlotMarker(title);
    marker->setLineStyle(QwtPlotMarker::HLine);
    marker->setLinePen(pen);
    marker->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
    marker->setItemAttribute(QwtPlotItem::Legend, true);
    marker->setLegendIconSize(QSize(16, 2));
    marker->attach(&plot);
    return marker;
}

// A missing value hides the marker; a present one moves it and labels it with two decimals, so
// 245.678 shows "245.68".
void Place(QwtPlotMarker& marker, const std::optional<double>& value) {
    marker.setVisible(value.has_value());
    if (value) {
        marker.setYValue(*value);
        marker.setLabel(QwtText(QString::number(*value, 'f', 2)));
    }
}

// Gives mean plus factor times sigma, or none when either is missing: mean 240, sigma 2 and factor
// -3 give 234.
std::optional<double> Add(const std::optional<double>& a, const std::optional<double>& b, double factor) {
    if (!a || !b)
        return std::nullopt;
    return *a + factor * *b;
}

} // namespace

TrendPlot::TrendPlot(QWidget* parent) : QwtPlot(parent) {
    setObjectName(QStringLiteral("pltTrend"));
    setCanvasBackground(Qt::white);
    insertLegend(new QwtLegend, QwtPlot::BottomLegend);
    auto* grid = new QwtPlotGrid;
    grid->setMajorPen(QColor(225, 225, 225), 1);
    grid->attach(this);
    setAxisTitle(QwtPlot::xBottom, tr("Run (in time order)"));

    points = new QwtPlotCurve(tr("Runs"));
    points->setStyle(QwtPlotCurve::Lines);
    points->setPen(QColor(120, 160, 220), 1);
    points->setSymbol(
        new QwtSymbol(QwtSymbol::Ellipse, QBrush(QColor(30, 80, 180)), QPen(Qt::NoPen), QSize(6, 6)));
    points->setLegendAttribute(QwtPlotCurve::LegendShowSymbol);
    points->attach(this);
    mean = Line(*this, tr("Mean"), QPen(QColor(0, 130, 0), 1.5));
    // The lower σ line and the lower limit carry no legend entry, so a single entry stands for
    // each pair.
    upperSigma = Line(*this, tr("Mean \u00b1 3\u03c3"), QPen(QColor(0, 130, 0), 1, Qt::DashLine));
    lowerSigma = Line(*this, QString(), QPen(QColor(0, 130, 0), 1, Qt::DashLine));
    lowerSigma->setItemAttribute(QwtPlotItem::Legend, false);
    upperLimit = Line(*this, tr("Limits"), QPen(QColor(210, 0, 0), 1.5));
    lowerLimit = Line(*this, QString(), QPen(QColor(210, 0, 0), 1.5));
    lowerLimit->setItemAttribute(QwtPlotItem::Legend, false);
}

// The lines do not take part in the axes' autoscaling: the temperature axis takes in every
// point and every line shown.
void TrendPlot::FitScales(std::size_t runs) {
    std::optional<double> low;
    std::optional<double> high;
    const auto takeIn = [&](double value) {
        low = low ? std::min(*low, value) : value;
        high = high ? std::max(*high, value) : value;
    };
    for (std::size_t point = 0; point < points->dataSize(); ++point)
        takeIn(points->sample(point).y());
    for (const QwtPlotMarker* line : {mean, upperSigma, lowerSigma, upperLimit, lowerLimit})
        if (line->isVisible())
            takeIn(line->yValue());
    // The margin is 8% of the span, but at least 1. For 230 to 250 that is 1.6, giving 228.4 to
    // 251.6; a single point at 240 gives 239 to 241; with no points and no lines the axis runs
    // from -1 to 2.
    const double margin = low ? std::max((*high - *low) * 0.08, 1.0) : 1.0;
    setAxisScale(QwtPlot::yLeft, low.value_or(0) - margin, high.value_or(1) + margin);
    // x runs from 0 to runs + 1, so the first and last points sit inside the frame; no runs still
    // gives 0 to 2.
    setAxisScale(QwtPlot::xBottom, 0, double(std::max<std::size_t>(runs, 1) + 1));
}

void TrendPlot::Show(const QString& title, const std::vector<double>& values,
                     const TrendStatistics& statistics, const FigureLimits& limits) {
    setTitle(title);
    QVector<QPointF> samples;
    samples.reserve(static_cast<int>(values.size()));
    for (std::size_t run = 0; run < values.size(); ++run)
        samples.append({double(run + 1), values[run]});
    points->setSamples(samples);
    Place(*mean, statistics.Mean);
    Place(*upperSigma, Add(statistics.Mean, statistics.Sigma, 3));
    Place(*lowerSigma, Add(statistics.Mean, statistics.Sigma, -3));
    Place(*upperLimit, limits.Max);
    Place(*lowerLimit, limits.Min);
    // The legend's "Limits" entry stands for both lines.
    upperLimit->setItemAttribute(QwtPlotItem::Legend, limits.Max || limits.Min);
    // Called after the markers are placed, because it reads their visibility and values.
    FitScales(values.size());
    replot();
}
