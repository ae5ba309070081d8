#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QSizeF>

class QPainter;
class QwtPlot;

// Pictures of any of the program's plots as they are shown, with title, legend and axes. Failures
// raise Exception naming what failed.

// Draws the plot into target on the painter, laid out as the plot would be at layoutSize on the
// screen and scaled to fill target, so that fonts, lines and margins keep their proportions to the
// plot whatever the painter's resolution.
void RenderPlot(QwtPlot& plot, QPainter& painter, const QRectF& target, const QSizeF& layoutSize);
// A PNG image of pixelSize, drawn at twice the scale of the screen for a sharp picture.
QByteArray PlotPng(QwtPlot& plot, const QSize& pixelSize);
// An SVG image (vector) laid out at size.
QByteArray PlotSvg(QwtPlot& plot, const QSize& size);

// The PNG picture's pixels per plot pixel.
constexpr int PlotPngScale = 2;
