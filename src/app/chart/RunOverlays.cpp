/*
 * Lays other recorded runs over the chart: each file is loaded into its own ChartData, and each
 * run gets one thin curve per channel. Show reads every file before touching the current overlays,
 * then swaps them in. Detach is the one place that removes and deletes the overlay curves; it runs
 * on Show, Clear and destruction.
 */
#include "app/chart/RunOverlays.h"

#include "app/chart/ChartCurve.h"
#include "app/chart/ChartView.h"
#include "base/Utf8Path.h"
#include "curves/CurveFile.h"

namespace {

// Behind the chart's lines (20) and in front of the reference run (15).
constexpr double OverlayZ = 17;

QColor LightColor(std::size_t run) {
    static const QColor colors[] = {{110, 160, 230}, {235, 160, 80},  {175, 120, 215},
                                    {90, 190, 175},  {215, 115, 160}, {160, 180, 80}};
    // Six colours repeat in turn: run 7 takes colour 7 % 6 = 1.
    return colors[run % (sizeof(colors) / sizeof(colors[0]))];
}

} // namespace

RunOverlays::RunOverlays(ChartView& chart) : chart(chart) {}

RunOverlays::~RunOverlays() {
    Detach();
}

void RunOverlays::Show(const std::vector<std::string>& paths) {
    // Loading into a separate vector first means a throwing LoadCurveFile leaves the shown runs
    // and their curves as they were.
    std::vector<Run> read;
    for (const std::string& path : paths) {
        // Each run's data sits behind a unique_ptr, so moving the runs vector never moves the
        // ChartData the curves are built on.
        auto data = std::make_unique<ChartData>();
        LoadCurveFile(*data, path);
        read.push_back({std::move(data), {}});
    }
    Detach();
    runs = std::move(read);
    for (std::size_t run = 0; run < runs.size(); ++run) {
        const QString name = QString::fromStdString(Utf8Path(paths[run]).filename().u8string());
        for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
            auto* curve = new ChartCurve(*runs[run].Data, channel);
            curve->setPen(QPen(LightColor(run), 1, channel == 0 ? Qt::SolidLine : Qt::DashLine));
            curve->setZ(OverlayZ);
            curve->setTitle(name);
            // One legend entry a run.
            curve->setItemAttribute(QwtPlotItem::Legend, channel == 0);
            curve->attach(&chart);
            runs[run].Curves.push_back(curve);
        }
    }
    chart.replot();
}

void RunOverlays::Clear() {
    Detach();
    chart.replot();
}

const ChartCurve& RunOverlays::Curve(int run, int channel) const {
    ChartData::CheckChannel(channel);
    // at throws for a run number out of range; CheckChannel guards the channel.
    return *runs.at(static_cast<std::size_t>(run)).Curves[static_cast<std::size_t>(channel)];
}

void RunOverlays::Detach() {
    for (Run& run : runs)
        for (ChartCurve* curve : run.Curves) {
            // Each curve is detached from the chart before it is deleted, and the list is emptied
            // afterwards.
            curve->detach();
            delete curve;
        }
    runs.clear();
}
