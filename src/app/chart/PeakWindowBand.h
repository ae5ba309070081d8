#pragma once

#include <optional>

class ChartView;
class QwtPlotZoneItem;
struct FigureLimits;

// The norm's peak window on the chart: a pale band across the whole time axis between the
// peak's Min and Max (a one-sided limit reaches to the edge of the temperature axis). A plot
// item, so it prints with the chart; it leaves the repaint to the caller.
class PeakWindowBand {
public:
    explicit PeakWindowBand(ChartView& chart);
    ~PeakWindowBand();
    PeakWindowBand(const PeakWindowBand&) = delete;
    PeakWindowBand& operator=(const PeakWindowBand&) = delete;

    // No limits at all: nothing to show.
    void SetLimits(const FigureLimits& limits);
    void SetVisible(bool visible);
    // Shown: switched on and with a limit.
    bool IsShown() const;
    const QwtPlotZoneItem& Item() const { return *band; }

private:
    QwtPlotZoneItem* band = nullptr;
    bool hasLimits = false;
    bool visible = false;
};
