/*
 * Produces pictures of the chart for drawing, PNG, SVG and files. Each function holds the chart
 * data's repaint with RepaintHold for its whole body; the PNG and SVG ones also hide the cursor,
 * and the save functions write through ReplaceFileBytes under an error prefix.
 */
#include "app/chart/ChartPictures.h"

#include "app/chart/ChartCursor.h"
#include "app/chart/ChartView.h"
#include "app/chart/FileBytes.h"
#include "app/chart/PlotPictures.h"
#include "base/ErrorPrefix.h"

void RenderChart(ChartView& chart, QPainter& painter, const QRectF& target, const QSizeF& layoutSize) {
    RepaintHold hold(chart.Data());
    RenderPlot(chart, painter, target, layoutSize);
}

QByteArray ChartPng(ChartView& chart, const QSize& pixelSize) {
    RepaintHold hold(chart.Data());
    // Declared after hold, so it is destroyed first and its cursor Refresh runs while the hold
    // still stands.
    const ChartCursor::Hidden noCursor(chart.Cursor());
    return PlotPng(chart, pixelSize);
}

QByteArray ChartSvg(ChartView& chart, const QSize& size) {
    RepaintHold hold(chart.Data());
    const ChartCursor::Hidden noCursor(chart.Cursor());
    return PlotSvg(chart, size);
}

void SaveChartPng(ChartView& chart, const std::string& path, const QSize& pixelSize) {
    WithErrorPrefix("Error Saving Data - ", [&] {
        // An empty size takes the on-screen size times PlotPngScale.
        ReplaceFileBytes(path,
                         ChartPng(chart, pixelSize.isEmpty() ? chart.size() * PlotPngScale : pixelSize));
    });
}

void SaveChartSvg(ChartView& chart, const std::string& path, const QSize& size) {
    WithErrorPrefix("Error Saving Data - ",
                    [&] { ReplaceFileBytes(path, ChartSvg(chart, size.isEmpty() ? chart.size() : size)); });
}
