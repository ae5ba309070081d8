/*
 * Draws a Qwt plot through QwtPlotRenderer onto any painter, and builds in-memory PNG and SVG
 * pictures of it. PlotPng and PlotSvg each set up a device and call RenderPlot for the drawing.
 * Failures throw Exception.
 */
#include "app/chart/PlotPictures.h"

#include "base/Exception.h"

#include <qwt_plot.h>
#include <qwt_plot_renderer.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace {

void CheckDrawable(const QSizeF& size) {
    // isEmpty is true when either the width or the height is zero or less.
    if (size.isEmpty())
        throw Exception("The chart has no size to draw");
}

} // namespace

void RenderPlot(QwtPlot& plot, QPainter& painter, const QRectF& target, const QSizeF& layoutSize) {
    CheckDrawable(layoutSize);
    // The renderer lays the plot out at layoutSize when the painter's device pixels per plot pixel
    // match the device's and the plot's resolutions; the painter's own transform then brings it to
    // the target size.
    const double deviceX = double(painter.device()->logicalDpiX()) / plot.logicalDpiX();
    const double deviceY = double(painter.device()->logicalDpiY()) / plot.logicalDpiY();
    // Save and restore leave the caller's transform as it was.
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / layoutSize.width() / deviceX,
                  target.height() / layoutSize.height() / deviceY);
    QwtPlotRenderer renderer;
    renderer.render(&plot, &painter,
                    QRectF(0, 0, layoutSize.width() * deviceX, layoutSize.height() * deviceY));
    painter.restore();
}

QByteArray PlotPng(QwtPlot& plot, const QSize& pixelSize) {
    CheckDrawable(pixelSize);
    QImage image(pixelSize, QImage::Format_RGB32);
    // A null image means the pixel buffer could not be allocated.
    if (image.isNull())
        throw Exception("Not enough memory for a picture of " + std::to_string(pixelSize.width()) + "x" +
                        std::to_string(pixelSize.height()) + " pixels");
    // The RGB32 image has no alpha, so it is filled white behind the plot.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // Halving the layout size doubles the scale: a 1600×1000 PNG is laid out as 800×500.
        RenderPlot(plot, painter, QRectF(QPointF(0, 0), QSizeF(pixelSize)), QSizeF(pixelSize) / PlotPngScale);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw Exception("Cannot encode the PNG picture");
    return bytes;
}

QByteArray PlotSvg(QwtPlot& plot, const QSize& size) {
    CheckDrawable(size);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    // Matching the size and view box gives one SVG unit per layout pixel.
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(plot.title().text());
    QPainter painter;
    if (!painter.begin(&generator))
        throw Exception("Cannot start the SVG picture");
    RenderPlot(plot, painter, QRectF(QPointF(0, 0), QSizeF(size)), QSizeF(size));
    // Ending the painter writes the rest of the SVG into the buffer before the bytes are returned.
    painter.end();
    return bytes;
}
