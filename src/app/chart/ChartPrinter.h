#pragma once

#include <QRect>

class ChartView;
class QPrinter;
class QWidget;
struct RunReport;

// Prints the chart on one landscape page, job title "Velmora Profiles": the print dialog
// comes first (a cancelled dialog prints nothing and says nothing). Failures raise
// EPrintError "Error Printing : <message>".
void PrintChart(ChartView& chart, QWidget* dialogParent);

// Sets the printer up for the chart: landscape, job title "Velmora Profiles".
void PreparePrinter(QPrinter& printer);

// Prints the chart on the printer as it is set up, without a dialog: the chart as it shows
// on the screen, scaled with its proportions kept to fit within 1-inch margins from the
// paper's edges, at the top left corner inside them. Returns where it went on the page,
// in printer pixels.
QRect PrintChartTo(ChartView& chart, QPrinter& printer);

// Prints the run report's page (as the PDF report has it) as PrintChart prints the chart, on
// the same printer.
void PrintRunReport(ChartView& chart, const RunReport& report, QWidget* dialogParent);
// Prints the report's page on the printer as it is set up, without a dialog.
void PrintRunReportTo(ChartView& chart, const RunReport& report, QPrinter& printer);
