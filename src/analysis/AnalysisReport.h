#pragma once

#include "analysis/CurveAnalysis.h"

#include <string>
#include <vector>

// One row of the analysis table: what it shows and one cell per line.
struct AnalysisRow {
    std::string Label;
    std::vector<std::string> Cells;
};

// The text of an empty figure in tables.
inline const std::string NoFigure = "-";

// The table's rows (peak, time of peak, time to peak, time above liquidus, soak time, max
// rise, max fall), a cell per line of the analysis, in the order of its lines.
std::vector<AnalysisRow> AnalysisTableRows(const CurveAnalysis& analysis);
// "Peak difference (Line1 - Line2)" and its value in degrees.
AnalysisRow PeakDifferenceRow(const CurveAnalysis& analysis);
// The thresholds in one line, for a report's heading.
std::string ThresholdsText(const AnalysisThresholds& thresholds);

// Plain text: the thresholds, the table with a points row, and the peak difference.
std::string FormatAnalysisText(const CurveAnalysis& analysis);
// One JSON object: the thresholds, a record per line and the peak difference; empty figures as null.
std::string FormatAnalysisJson(const CurveAnalysis& analysis);
