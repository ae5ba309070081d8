#include "app/chart/ChartPrinter.h"

#include "app/chart/ChartPictures.h"
#include "app/chart/ChartView.h"
#include "app/chart/RunReportPdf.h"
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

// The chart's printer set up and confirmed in the print dialog; none when the user cancels.
QPrinter* ChosenPrinter(ChartView& chart, QWidget* dialogParent) {
    QPrinter& printer = chart.Printer();
    PreparePrinter(printer);
    QPrintDialog dialog(&printer, dialogParent);
    return dialog.exec() == QDialog::Accepted ? &printer : nullptr;
}

// Checked before a print job starts, so that nothing is printed for it.
void CheckPrintable(const ChartView& chart) {
    if (chart.size().isEmpty())
        throw EPrintError(std::string(ErrorPrefix) + "The chart has no size to print");
}

// Draws one page on the printer, whose coordinates start at the paper's corner; every failure
// raises EPrintError with the prefix. The chart's repaint is held meanwhile.
template <typename Draw> void PrintPage(ChartView& chart, QPrinter& printer, Draw draw) {
    printer.setFullPage(true);
    if (!printer.isValid())
        throw EPrintError(std::string(ErrorPrefix) + "Could not initialize printer DeviceMode Structure");
    RepaintHold hold(chart.Data());
    QPainter painter;
    if (!painter.begin(&printer))
        throw EPrintError(std::string(ErrorPrefix) + "Cannot start printing on " + Destination(printer));
    try {
        draw(painter);
    } catch (const EPrintError&) {
        throw;
    } catch (const Exception& error) {
        throw EPrintError(std::string(ErrorPrefix) + error.Message());
    }
    if (!painter.end())
        throw EPrintError(std::string(ErrorPrefix) + "Cannot finish printing on " + Destination(printer));
}

} // namespace

void PreparePrinter(QPrinter& printer) {
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QStringLiteral("Velmora Profiles"));
}

void PrintChart(ChartView& chart, QWidget* dialogParent) {
    if (QPrinter* printer = ChosenPrinter(chart, dialogParent))
        PrintChartTo(chart, *printer);
}

QRect PrintChartTo(ChartView& chart, QPrinter& printer) {
    CheckPrintable(chart);
    const QSize onScreen = chart.size();
    QRect target;
    PrintPage(chart, printer, [&](QPainter& painter) {
        const int inchX = printer.logicalDpiX();
        const int inchY = printer.logicalDpiY();
        const double scale = std::min(double(printer.width() - 2 * inchX) / onScreen.width(),
                                      double(printer.height() - 2 * inchY) / onScreen.height());
        target = QRect(QPoint(inchX, inchY), QPoint(inchX + int(std::lround(onScreen.width() * scale)) - 1,
                                                    inchY + int(std::lround(onScreen.height() * scale)) - 1));
        RenderChart(chart, painter, target, onScreen);
    });
    return target;
}

void PrintRunReport(ChartView& chart, const RunReport& report, QWidget* dialogParent) {
    if (QPrinter* printer = ChosenPrinter(chart, dialogParent))
        PrintRunReportTo(chart, report, *printer);
}

void PrintRunReportTo(ChartView& chart, const RunReport& report, QPrinter& printer) {
    CheckPrintable(chart);
    PrintPage(chart, printer, [&](QPainter& painter) {
        DrawRunReport(painter, QRectF(0, 0, printer.width(), printer.height()), chart, report);
    });
}
