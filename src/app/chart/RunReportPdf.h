#pragma once

#include "report/RunReport.h"

#include <QByteArray>
#include <QRectF>

#include <ctime>
#include <optional>
#include <string>

class ChartView;
class GridModel;
class QPainter;
struct CurveAnalysis;

// The report on the chart's curves. The run's time is when the program started recording them
// (recordedStart), else the time an archive file's name records, else the curve file's time, else
// now; the curve file they were last opened from or saved to (empty: a recording not saved) gives
// the file name; the analysis its table; the grid's row, when it is a profile row, the profile.
RunReport RunReportOf(const std::string& curveFile, std::optional<std::time_t> recordedStart,
                      const CurveAnalysis& analysis, const GridModel* grid, int row);

// The report's page on the paper (device pixels) within 12 mm margins: the header line, the
// chart across the page's width with axis titles, and the report's tables side by side below it,
// each with its note under it. Failures raise Exception naming what failed.
void DrawRunReport(QPainter& painter, const QRectF& paper, ChartView& chart, const RunReport& report);

// One A4 landscape page as DrawRunReport draws it, the chart as vectors.
QByteArray RunReportPdf(ChartView& chart, const RunReport& report);

// Writes the report to path, replacing the file atomically. Failures raise
// "Error Saving Data - ..."; an existing file is then left as it was.
void SaveRunReportPdf(ChartView& chart, const RunReport& report, const std::string& path);
