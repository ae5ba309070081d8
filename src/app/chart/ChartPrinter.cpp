#include "app/chart/ChartPrinter.h"

#include "app/chart/ChartPictures.h"
#include "app/chart/ChartView.h"
#include "base/Exception.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

const char ErrorPrefix[] = "Error Printing : ";

// The printer, or the file it prints into, for messages.
std::string Destination(const QPrinter& printer) {
    const QString file = printer.outputFileName();
    return (file.isEmpty() ? printer.printerName() : file).toStdString();
}

} // namespace

void PreparePrinter(QPrinter& printer) {
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QStringLiteral("Velmora Profiles"));
}

void PrintChart(ChartView& chart, QWidget* dialogParent) {
    QPrinter& printer = chart.Printer();
    PreparePrinter(printer);
    QPrintDialog dialog(&printer, dialogParent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintChartTo(chart, printer);
}

QRect PrintChartTo(ChartView& chart, QPrinter& printer) {
    // Page coordinates start at the paper's corner, so the margins are measured from it.
    printer.setFullPage(true);
    if (!printer.isValid())
        throw EPrintError(std::string(ErrorPrefix) + "Could not initialize printer DeviceMode Structure");
    RepaintHold hold(chart.Data());

    const QSize onScreen = chart.size();
    if (onScreen.isEmpty())
        throw EPrintError(std::string(ErrorPrefix) + "The chart has no size to print");
    QPainter painter;
    if (!painter.begin(&printer))
        throw EPrintError(std::string(ErrorPrefix) + "Cannot start printing on " + Destination(printer));

    const int inchX = printer.logicalDpiX();
    const int inchY = printer.logicalDpiY();
    const double scale = std::min(double(printer.width() - 2 * inchX) / onScreen.width(),
                                  double(printer.height() - 2 * inchY) / onScreen.height());
    const QRect target(QPoint(inchX, inchY), QPoint(inchX + int(std::lround(onScreen.width() * scale)) - 1,
                                                    inchY + int(std::lround(onScreen.height() * scale)) - 1));

    RenderChart(chart, painter, target, onScreen);
    if (!painter.end())
        throw EPrintError(std::string(ErrorPrefix) + "Cannot finish printing on " + Destination(printer));
    return target;
}
