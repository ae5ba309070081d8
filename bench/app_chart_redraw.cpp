// Chart redraw speed with a million points per channel: the whole curve in view, and a
// long recording scrolled to its last minutes.
#include "app/chart/ChartView.h"
#include "support/RatioReport.h"

#include <qwt_plot_renderer.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int PointsPerChannel = 1000000;
constexpr double Day = 86400;

void FillChart(ChartView& chart, double secondsPerPoint) {
    RepaintHold hold(chart.Data());
    for (long long i = 0; i < PointsPerChannel; ++i) {
        const double x = double(i + 1) * secondsPerPoint / Day;
        // Smooth curves with a jitter of whole degrees.
        chart.Data().AddPoint(0, x, 150 + 100 * std::sin(i / 20000.0) + double(i * 7919 % 31) - 15);
        chart.Data().AddPoint(1, x, 200 + 80 * std::cos(i / 15000.0) + double(i * 104729 % 23) - 11);
    }
}

// The points a redraw has to draw: those within the time window, on both lines.
int64_t PointsInView(const ChartData& data) {
    const AxisWindow window = data.XAxis();
    int64_t count = 0;
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel)
        for (int i = 0; i < data.PointCount(channel); ++i) {
            const double x = data.PointX(channel, i);
            count += x >= window.Minimum && x <= window.Minimum + window.Span;
        }
    return count;
}

void RenderLoop(benchmark::State& state, ChartView& chart) {
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    QwtPlotRenderer renderer;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&chart, &painter, QRectF(image.rect()));
    }
    state.SetItemsProcessed(state.iterations() * PointsInView(chart.Data()));
}

// A recording of 10^6 points spread over the whole time axis.
void BM_RedrawAllInView(benchmark::State& state) {
    ChartView chart;
    chart.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    FillChart(chart, 0.01);
    chart.SetXAxis(0, PointsPerChannel * 0.01 / Day);
    RenderLoop(state, chart);
}

// A 10^6-second recording of which the last 6 minutes are in view.
void BM_RedrawScrolledRecording(benchmark::State& state) {
    ChartView chart;
    chart.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    chart.SetXAxis(0, 361 / Day);
    FillChart(chart, 1);
    RenderLoop(state, chart);
}

} // namespace

BENCHMARK(BM_RedrawAllInView)->Args({610, 364})->Args({1280, 720})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawScrolledRecording)->Args({610, 364})->Args({1280, 720})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RunBenchmarksWithRatios(argc, argv);
}
