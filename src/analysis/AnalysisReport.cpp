/*
 * Turns a curve analysis, and optionally a process judgement, into a plain text report and into
 * one JSON object. AnalysisTableRows gives one row per figure with a cell per line.
 * FormatAnalysisText adds a points row, sizes the columns by counting UTF-8 characters, then
 * appends the peak difference and the judgement's text. FormatAnalysisJson writes the thresholds
 * and then each line's record from LineFiguresJson, walking LineFigureFields, with the judgement's
 * keys joined to each record by its line index. Table numbers go through Fixed with a set count of
 * decimals; JSON numbers go through JsonNumber's shortest form.
 */
#include "analysis/AnalysisReport.h"

#include "base/TextPattern.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// From here on a fixed count of decimals would show digits the double does not hold (or, scaled,
// overflow to "inf"): such a figure is shown in scientific notation.
constexpr double LargestFixed = 1e15;

// A number with a fixed count of decimals and a point as separator, whatever the locale.
std::string Fixed(double value, int decimals) {
    char text[64];
    // At 1e15 and above the figure is written in scientific notation with the same count of
    // decimals: 2e15 with 1 decimal gives "2.0e+15".
    if (std::isfinite(value) && std::fabs(value) >= LargestFixed) {
        const auto end =
            std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, decimals);
        return std::string(text, end.ptr);
    }
    const double scale = std::pow(10.0, decimals);
    // Rounds half away from zero before formatting. With 12.25 and 1 decimal, 122.5 rounds to 123,
    // so the text is "12.3".
    double rounded = std::round(value * scale) / scale;
    // For example, -0.04 with 1 decimal rounds to -0.0. That value compares equal to 0, and
    // assigning a plain 0 drops its sign.
    if (rounded == 0)
        rounded = 0; // no "-0.0"
    const auto end = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, decimals);
    return std::string(text, end.ptr);
}

std::string Cell(const std::optional<double>& figure, int decimals) {
    return figure ? Fixed(*figure, decimals) : NoFigure;
}

// The display width of UTF-8 text: one column per character.
std::size_t Columns(const std::string& text) {
    // Counts only the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "℃", which is
    // three bytes, counts as one column.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Padded(const std::string& text, std::size_t width) {
    // The min keeps the subtraction from wrapping around when the text is already wider than
    // width; such text gets no padding.
    return text + std::string(width - std::min(width, Columns(text)), ' ');
}

std::string JsonVerdict(const LineJudgement& line) {
    // A line that was not judged (it has no points) gets a JSON null here instead of a verdict
    // name.
    return line.Judged ? JsonString(VerdictName(line.LineVerdict)) : "null";
}

// The judgement's keys of a line's record, each with its leading comma.
std::string LineJudgementJson(const LineJudgement& line) {
    std::string checks;
    for (const FigureCheck& check : line.Checks)
        checks += (checks.empty() ? "" : ",") + JsonString(FigureJsonName(check.Figure)) + ":" +
                  JsonString(CheckStateName(check.State));
    // Each key opens with a comma because this text is appended after LineFiguresJson's keys,
    // inside the same braces.
    return ",\"verdict\":" + JsonVerdict(line) + ",\"window_index\":" + JsonNumber(line.WindowIndex) +
           ",\"gapped\":" + (line.Gapped ? "true" : "false") + ",\"checks\":{" + checks + "}";
}

std::string JudgementText(const ProcessJudgement& judgement) {
    std::string text = "Norm: " + judgement.NormName + "\n";
    for (const LineJudgement& line : judgement.Lines) {
        // A line without points prints only its name and "no points", with no checks.
        if (!line.Judged) {
            text += line.Name + ": no points\n";
            continue;
        }
        text += line.Name + ": " + VerdictName(line.LineVerdict) + ", " + WindowIndexText(line.WindowIndex);
        if (line.Gapped)
            text += ", gapped";
        // The list of failing figures is appended only when it is not empty.
        if (const std::string failing = FailingFigures(line); !failing.empty())
            text += ", failing: " + failing;
        text += "\n";
        for (const FigureCheck& check : line.Checks)
            text += "  " + FigureJsonName(check.Figure) + ": " + CheckStateName(check.State) + "\n";
    }
    // The peak difference's check is printed only when the judgement carries one.
    if (judgement.PeakDifference)
        text += "Peak difference: " + CheckStateName(*judgement.PeakDifference) + "\n";
    return text + "Verdict: " + VerdictSummary(judgement) + "\n";
}

} // namespace

// The shortest text that reads back as the same double; null for an empty figure.
std::string JsonNumber(const std::optional<double>& figure) {
    // JSON has no literal for infinity or NaN, so these give null just as an empty figure does.
    // Without a format, to_chars writes the shortest text that reads back to the same double.
    if (!figure || !std::isfinite(*figure))
        return "null";
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, *figure);
    return std::string(text, end.ptr);
}

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            const auto end = std::to_chars(escape, escape + sizeof escape, static_cast<int>(c), 16);
            quoted += "\\u" + std::string(4 - (end.ptr - escape), '0') + std::string(escape, end.ptr);
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

const std::vector<LineFigureField>& LineFigureFields() {
    // The order of this list is the order of the figure keys in each line's JSON record.
    static const std::vector<LineFigureField> fields = {
        {"peak_c", &LineAnalysis::Peak},
        {"peak_time_s", &LineAnalysis::PeakTime},
        {"time_to_peak_s", &LineAnalysis::TimeToPeak},
        {"time_above_liquidus_s", &LineAnalysis::TimeAboveLiquidus},
        {"soak_s", &LineAnalysis::SoakTime},
        {"max_rise_c_per_s", &LineAnalysis::MaxRise},
        {"max_fall_c_per_s", &LineAnalysis::MaxFall},
    };
    return fields;
}

std::string LineFiguresJson(const std::string& name, const LineAnalysis& figures) {
    std::string json = "\"name\":" + JsonString(name) + ",\"points\":" + std::to_string(figures.Points);
    for (const LineFigureField& field : LineFigureFields())
        json += ",\"" + std::string(field.JsonName) + "\":" + JsonNumber(figures.*field.Member);
    return json;
}

std::string LimitsText(const FigureLimits& limits) {
    // Limits use the JSON number form, so 235.0 shows as "235".
    const auto number = [](double value) { return JsonNumber(value); };
    if (limits.Min && limits.Max)
        return number(*limits.Min) + " to " + number(*limits.Max);
    if (limits.Max)
        return "at most " + number(*limits.Max);
    if (limits.Min)
        return "at least " + number(*limits.Min);
    return {};
}

std::vector<AnalysisRow> AnalysisTableRows(const CurveAnalysis& analysis) {
    using Figure = std::optional<double> LineAnalysis::*;
    struct RowKind {
        UiText Label;
        Figure Field;
        int Decimals;
        std::optional<LimitedFigure> Limited;
    };
    // Temperatures and times get 1 decimal and slopes get 2. Limited is left empty for the time of
    // peak, which no norm limits.
    static const RowKind kinds[] = {
        {UiText("AnalysisReport", "Peak (℃)"), &LineAnalysis::Peak, 1, LimitedFigure::Peak},
        {UiText("AnalysisReport", "Time of peak (s)"), &LineAnalysis::PeakTime, 1, std::nullopt},
        {UiText("AnalysisReport", "Time to peak (s)"), &LineAnalysis::TimeToPeak, 1,
         LimitedFigure::TimeToPeak},
        {UiText("AnalysisReport", "Time above liquidus (s)"), &LineAnalysis::TimeAboveLiquidus, 1,
         LimitedFigure::TimeAboveLiquidus},
        {UiText("AnalysisReport", "Soak time (s)"), &LineAnalysis::SoakTime, 1, LimitedFigure::Soak},
        {UiText("AnalysisReport", "Max rise (℃/s)"), &LineAnalysis::MaxRise, 2, LimitedFigure::Rise},
        {UiText("AnalysisReport", "Max fall (℃/s)"), &LineAnalysis::MaxFall, 2, LimitedFigure::Fall},
    };
    std::vector<AnalysisRow> rows;
    for (const RowKind& kind : kinds) {
        // Cells follow the order of analysis.Lines, so column n belongs to line n.
        AnalysisRow row{kind.Label, {}, kind.Limited};
        for (const auto& line : analysis.Lines)
            row.Cells.push_back(Cell(line.Figures.*kind.Field, kind.Decimals));
        rows.push_back(row);
    }
    return rows;
}

AnalysisRow PeakDifferenceRow(const CurveAnalysis& analysis) {
    // A single cell, with no limited figure.
    return {UiText("AnalysisReport", "Peak difference (Line1 - Line2) (℃)"),
            {Cell(analysis.PeakDifference, 1)}};
}

std::vector<std::string> ThresholdNumbers(const AnalysisThresholds& thresholds) {
    return {JsonNumber(thresholds.Liquidus), JsonNumber(thresholds.SoakLow), JsonNumber(thresholds.SoakHigh),
            JsonNumber(thresholds.SlopeWindow)};
}

std::string ThresholdsText(const AnalysisThresholds& thresholds) {
    // %1 to %4 are filled in ThresholdNumbers' order, so the pattern and that function must name
    // the thresholds in the same order.
    return FillPattern("Liquidus %1 ℃, soak %2 to %3 ℃, slope window %4 s", ThresholdNumbers(thresholds));
}

std::string FormatAnalysisText(const CurveAnalysis& analysis, const ProcessJudgement* judgement) {
    std::vector<AnalysisRow> rows = AnalysisTableRows(analysis);
    AnalysisRow points{UiText("AnalysisReport", "Points"), {}};
    for (const auto& line : analysis.Lines)
        points.Cells.push_back(std::to_string(line.Figures.Points));
    rows.push_back(points);
    std::vector<std::string> heads;
    for (const auto& line : analysis.Lines)
        heads.push_back(line.Name);

    std::size_t labelWidth = 0;
    // Every line column shares one width: the widest head or cell in any row.
    std::size_t cellWidth = 0;
    for (const std::string& head : heads)
        cellWidth = std::max(cellWidth, Columns(head));
    for (const AnalysisRow& row : rows) {
        labelWidth = std::max(labelWidth, Columns(row.Label.Source));
        for (const std::string& cell : row.Cells)
            cellWidth = std::max(cellWidth, Columns(cell));
    }
    const auto tableLine = [&](const std::string& label, const std::vector<std::string>& cells) {
        std::string line = Padded(label, labelWidth);
        for (const std::string& cell : cells)
            line += "  " + std::string(cellWidth - Columns(cell), ' ') + cell;
        return line + "\n";
    };
    // The head row has an empty label and lists the line names.
    std::string text = ThresholdsText(analysis.Thresholds) + "\n" + tableLine("", heads);
    for (const AnalysisRow& row : rows)
        text += tableLine(row.Label.Source, row.Cells);
    const AnalysisRow difference = PeakDifferenceRow(analysis);
    // The peak difference is written below the table as "label: value" and is not aligned with it.
    text += std::string(difference.Label.Source) + ": " + difference.Cells[0] + "\n";
    return judgement != nullptr ? text + JudgementText(*judgement) : text;
}

std::string FormatAnalysisJson(const CurveAnalysis& analysis, const ProcessJudgement* judgement) {
    const AnalysisThresholds& limits = analysis.Thresholds;
    std::string json = "{";
    // The top-level judgement keys end with a comma because the threshold keys follow them.
    if (judgement != nullptr)
        json += "\"norm\":" + JsonString(judgement->NormName) +
                ",\"verdict\":" + JsonString(VerdictName(judgement->Overall)) +
                ",\"window_index\":" + JsonNumber(judgement->WindowIndex) + ",";
    json += "\"liquidus_c\":" + JsonNumber(limits.Liquidus) +
            ",\"soak_low_c\":" + JsonNumber(limits.SoakLow) +
            ",\"soak_high_c\":" + JsonNumber(limits.SoakHigh) +
            ",\"slope_window_s\":" + JsonNumber(limits.SlopeWindow) + ",\"lines\":[";
    for (std::size_t index = 0; index < analysis.Lines.size(); ++index) {
        const auto& line = analysis.Lines[index];
        const LineAnalysis& figures = line.Figures;
        json += index > 0 ? "," : "";
        json += "{" + LineFiguresJson(line.Name, figures);
        // The judgement's lines are indexed by the analysis' line index, so they must be at least
        // as many, in the same order.
        if (judgement != nullptr)
            json += LineJudgementJson(judgement->Lines[index]);
        json += "}";
    }
    // The object ends with a newline after its closing brace.
    return json + "],\"peak_difference_c\":" + JsonNumber(analysis.PeakDifference) + "}\n";
}
