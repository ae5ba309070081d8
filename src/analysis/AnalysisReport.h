#pragma once

#include "analysis/CurveAnalysis.h"
#include "analysis/ProcessWindow.h"
#include "base/UiText.h"

#include <string>
#include <vector>

// One row of the analysis table: what it shows and one cell per line.
struct AnalysisRow {
    UiText Label;
    std::vector<std::string> Cells;
    // The figure a norm can limit, for the rows that show one.
    std::optional<LimitedFigure> Figure = std::nullopt;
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
// The thresholds' numbers in the order ThresholdsText names them: liquidus, soak low and high, slope
// window.
std::vector<std::string> ThresholdNumbers(const AnalysisThresholds& thresholds);

// A figure's limits as the table and the report show them: "235 to 250", "at most 3",
// "at least -6", or empty without a limit.
std::string LimitsText(const FigureLimits& limits);

// The figures of a line in the analysis' JSON, by name, in the order it lists them.
struct LineFigureField {
    const char* JsonName; // "peak_c"
    std::optional<double> LineAnalysis::*Member;
};
const std::vector<LineFigureField>& LineFigureFields();

// A number in JSON as the shortest text that reads back as the same double; null for an empty or
// infinite figure.
std::string JsonNumber(const std::optional<double>& figure);
// A JSON string of UTF-8 text, with quotes, backslashes and control characters escaped.
std::string JsonString(const std::string& text);
// A line's record in the analysis' JSON without its braces: "name", "points" and the figures.
std::string LineFiguresJson(const std::string& name, const LineAnalysis& figures);

// Plain text: the thresholds, the table with a points row, and the peak difference; with a
// judgement, then the norm's name, each line's verdict, window index, gap and checks with the
// failing figures named, the peak difference's check and the overall verdict.
std::string FormatAnalysisText(const CurveAnalysis& analysis, const ProcessJudgement* judgement = nullptr);
// One JSON object: the thresholds, a record per line and the peak difference; empty figures as null.
// With a judgement, "norm", "verdict" and "window_index" at the top, and "verdict", "window_index",
// "gapped" and "checks" in each line's record (a line without points has a null verdict).
std::string FormatAnalysisJson(const CurveAnalysis& analysis, const ProcessJudgement* judgement = nullptr);
