#pragma once

#include "analysis/NormFile.h"
#include "catalogue/TrendStatistics.h"

#include <qwt_plot.h>

#include <vector>

class QwtPlotCurve;
class QwtPlotMarker;

// A figure over runs in time order: a point a run (numbered from 1 along the time axis), the mean
// and the ±3σ lines, and the norm's limits where it has them.
class TrendPlot : public QwtPlot {
    Q_OBJECT

public:
    explicit TrendPlot(QWidget* parent = nullptr);

    void Show(const QString& title, const std::vector<double>& values, const TrendStatistics& statistics,
              const FigureLimits& limits);

    const QwtPlotCurve& Points() const { return *points; }
    // The lines at mean, mean + 3σ, mean - 3σ, upper and lower limit; hidden when they do not apply.
    const QwtPlotMarker& Mean() const { return *mean; }
    const QwtPlotMarker& UpperSigma() const { return *upperSigma; }
    const QwtPlotMarker& LowerSigma() const { return *lowerSigma; }
    const QwtPlotMarker& UpperLimit() const { return *upperLimit; }
    const QwtPlotMarker& LowerLimit() const { return *lowerLimit; }

private:
    void FitScales(std::size_t runs);

    QwtPlotCurve* points = nullptr;
    QwtPlotMarker* mean = nullptr;
    QwtPlotMarker* upperSigma = nullptr;
    QwtPlotMarker* lowerSigma = nullptr;
    QwtPlotMarker* upperLimit = nullptr;
    QwtPlotMarker* lowerLimit = nullptr;
};
