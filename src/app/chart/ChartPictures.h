#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <string>

class ChartView;
class QPainter;

// Draws the chart into target on the painter, laid out as the chart would be at
// layoutSize on the screen and scaled to fill target, so that fonts, lines and margins
// keep their proportions to the chart whatever the painter's resolution.
void RenderChart(ChartView& chart, QPainter& painter, const QRectF& target, const QSizeF& layoutSize);

// Pictures of the chart as it is shown, with title, legend and axes but without the
// cursor. Failures raise Exception naming what failed.
// A PNG image of pixelSize, drawn at twice the scale of the screen for a sharp picture.
QByteArray ChartPng(ChartView& chart, const QSize& pixelSize);
// An SVG image (vector) laid out at size.
QByteArray ChartSvg(ChartView& chart, const QSize& size);

// Write the picture to path, replacing the file atomically. An empty size takes the
// chart's size on the screen (twice it in pixels for PNG). Failures raise
// "Error Saving Data - ..."; an existing file is then left as it was.
void SaveChartPng(ChartView& chart, const std::string& path, const QSize& pixelSize = QSize());
void SaveChartSvg(ChartView& chart, const std::string& path, const QSize& size = QSize());
