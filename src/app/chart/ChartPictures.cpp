#include "app/chart/ChartPictures.h"

#include "app/chart/ChartCursor.h"
#include "app/chart/ChartView.h"
#include "app/chart/FileBytes.h"
#include "base/ErrorPrefix.h"
#include "base/Exception.h"

#include <qwt_plot_renderer.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace {

// The PNG picture's pixels per chart pixel.
constexpr int PngScale = 2;

void CheckDrawable(const QSizeF& size) {
    if (size.isEmpty())
        throw Exception("The chart has no size to draw");
}

} // namespace

void RenderChart(ChartView& chart, QPainter& painter, const QRectF& target, const QSizeF& layoutSize) {
    CheckDrawable(layoutSize);
    RepaintHold hold(chart.Data());
    // The renderer lays the chart out at layoutSize when the painter's device pixels per
    // chart pixel match the device's and the chart's resolutions; the painter's own
    // transform then brings it to the target size.
    const double deviceX = double(painter.device()->logicalDpiX()) / chart.logicalDpiX();
    const double deviceY = double(painter.device()->logicalDpiY()) / chart.logicalDpiY();
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / layoutSize.width() / deviceX,
                  target.height() / layoutSize.height() / deviceY);
    QwtPlotRenderer renderer;
    renderer.render(&chart, &painter,
                    QRectF(0, 0, layoutSize.width() * deviceX, layoutSize.height() * deviceY));
    painter.restore();
}

QByteArray ChartPng(ChartView& chart, const QSize& pixelSize) {
    CheckDrawable(pixelSize);
    QImage image(pixelSize, QImage::Format_RGB32);
    if (image.isNull())
        throw Exception("Not enough memory for a picture of " + std::to_string(pixelSize.width()) + "x" +
                        std::to_string(pixelSize.height()) + " pixels");
    image.fill(Qt::white);
    {
        const ChartCursor::Hidden noCursor(chart.Cursor());
        QPainter painter(&image);
        RenderChart(chart, painter, QRectF(QPointF(0, 0), QSizeF(pixelSize)), QSizeF(pixelSize) / PngScale);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw Exception("Cannot encode the PNG picture");
    return bytes;
}

QByteArray ChartSvg(ChartView& chart, const QSize& size) {
    CheckDrawable(size);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(chart.title().text());
    const ChartCursor::Hidden noCursor(chart.Cursor());
    QPainter painter;
    if (!painter.begin(&generator))
        throw Exception("Cannot start the SVG picture");
    RenderChart(chart, painter, QRectF(QPointF(0, 0), QSizeF(size)), QSizeF(size));
    painter.end();
    return bytes;
}

void SaveChartPng(ChartView& chart, const std::string& path, const QSize& pixelSize) {
    WithErrorPrefix("Error Saving Data - ", [&] {
        ReplaceFileBytes(path, ChartPng(chart, pixelSize.isEmpty() ? chart.size() * PngScale : pixelSize));
    });
}

void SaveChartSvg(ChartView& chart, const std::string& path, const QSize& size) {
    WithErrorPrefix("Error Saving Data - ",
                    [&] { ReplaceFileBytes(path, ChartSvg(chart, size.isEmpty() ? chart.size() : size)); });
}
