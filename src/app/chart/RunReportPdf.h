#pragma once

#include "report/RunReport.h"

#include <QByteArray>

#include <string>

class ChartView;
class GridModel;
struct CurveAnalysis;

// The report on the chart's curves: the curve file they came from (empty: a recording not
// saved) gives the run's time (an archive file's name, else the file's time, else now) and
// the file name; the analysis its table; the grid's row, when it is a profile row, the profile.
RunReport RunReportOf(const std::string& curveFile, const CurveAnalysis& analysis, const GridModel* grid,
                      int row);

// One A4 landscape page: the header line, the chart (vector) and the report's tables side
// by side below it. Failures raise Exception naming what failed.
QByteArray RunReportPdf(ChartView& chart, const RunReport& report);

// Writes the report to path, replacing the file atomically. Failures raise
// "Error Saving Data - ..."; an existing file is then left as it was.
void SaveRunReportPdf(ChartView& chart, const RunReport& report, const std::string& path);
