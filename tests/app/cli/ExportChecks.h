#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

// What the tests read out of exported files with the poppler tools, as a user's viewer would.

// Runs a program to its end and returns its standard output; fails the test when it does
// not end or ends with an error.
QByteArray OutputOf(const QString& program, const QStringList& arguments);

// The PDF's text (pdftotext, layout kept).
QString PdfText(const QString& pdf);
// The number of raster images the PDF holds (pdfimages -list).
int PdfImageCount(const QString& pdf);
// The PDF's document information (pdfinfo).
QString PdfInfo(const QString& pdf);
// The first page rendered at dpi (pdftoppm).
QImage PdfPage(const QString& pdf, int dpi);

// How many pixels of the image have exactly this colour.
int PixelsOfColor(const QImage& image, const QColor& color);
