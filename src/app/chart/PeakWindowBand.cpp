#include "app/chart/PeakWindowBand.h"

#include "analysis/NormFile.h"
#include "app/chart/ChartView.h"

#include <qwt_plot_zoneitem.h>

namespace {

// Behind the lines and the grid's labels, above the canvas.
constexpr double BandZ = 5;

} // namespace

PeakWindowBand::PeakWindowBand(ChartView& chart) : band(new QwtPlotZoneItem) {
    band->setOrientation(Qt::Horizontal);
    band->setBrush(QColor(46, 125, 50, 40));
    band->setPen(QColor(46, 125, 50, 120), 1, Qt::DashLine);
    band->setZ(BandZ);
    band->setVisible(false);
    band->attach(&chart);
}

PeakWindowBand::~PeakWindowBand() {
    band->detach();
    delete band;
}

void PeakWindowBand::SetLimits(const FigureLimits& limits) {
    hasLimits = limits.Min || limits.Max;
    // Far enough beyond any temperature the axis can show.
    constexpr double Edge = 1e6;
    band->setInterval(limits.Min.value_or(-Edge), limits.Max.value_or(Edge));
    band->setVisible(IsShown());
}

void PeakWindowBand::SetVisible(bool newVisible) {
    visible = newVisible;
    band->setVisible(IsShown());
}

bool PeakWindowBand::IsShown() const {
    return visible && hasLimits;
}
