/*
 * Builds the norm's table from a judgement and puts it after the report's first table. The table
 * has a head row, a row per figure the norm limits, a peak difference row when there is one, and a
 * verdict row.
 */
#include "report/NormReportTable.h"

#include "analysis/AnalysisReport.h"
#include "analysis/ProcessWindow.h"

namespace {

std::string CheckText(const LineJudgement& line, LimitedFigure figure) {
    // A line with no check for the figure shows NoFigure.
    for (const FigureCheck& check : line.Checks) {
        if (check.Figure == figure)
            return CheckStateName(check.State);
    }
    return NoFigure;
}

std::string LineVerdictText(const LineJudgement& line) {
    if (!line.Judged)
        return "no points";
    return VerdictName(line.LineVerdict) + ", " + WindowIndexText(line.WindowIndex) +
           (line.Gapped ? ", gapped" : "");
}

} // namespace

ReportTable NormReportTable(const ProcessNorm& norm, const ProcessJudgement& judgement) {
    ReportTable table{
        {UiText("NormReportTable", "Norm %1: %2"), {judgement.NormName, VerdictSummary(judgement)}},
        {{AsItStands(""), {UiText("NormReportTable", "Limits"), {}}}},
        std::nullopt};
    for (const LineJudgement& line : judgement.Lines)
        table.Rows[0].push_back(AsItStands(line.Name));
    // A default analysis serves only to list the figures and their labels in table order; a figure
    // with neither a minimum nor a maximum limit gets no row.
    for (const AnalysisRow& row : AnalysisTableRows({})) {
        if (!row.Figure || !(norm.LimitsOf(*row.Figure).Min || norm.LimitsOf(*row.Figure).Max))
            continue;
        std::vector<TextPattern> cells{{row.Label, {}}, AsItStands(LimitsText(norm.LimitsOf(*row.Figure)))};
        for (const LineJudgement& line : judgement.Lines)
            cells.push_back(AsItStands(line.Judged ? CheckText(line, *row.Figure) : NoFigure));
        table.Rows.push_back(cells);
    }
    // The peak difference row holds one check for both lines, in the first line's column.
    if (judgement.PeakDifference)
        table.Rows.push_back({{UiText("NormReportTable", "Peak difference (℃)"), {}},
                              AsItStands(LimitsText({std::nullopt, norm.PeakDifferenceMax})),
                              AsItStands(CheckStateName(*judgement.PeakDifference))});
    std::vector<TextPattern> verdicts{{UiText("NormReportTable", "Verdict"), {}}, AsItStands("")};
    for (const LineJudgement& line : judgement.Lines)
        verdicts.push_back(AsItStands(LineVerdictText(line)));
    table.Rows.push_back(verdicts);
    return table;
}

void AddNormTable(RunReport& report, const ProcessNorm& norm, const ProcessJudgement& judgement) {
    // Index 1 follows the analysis table; when there are no tables, the norm's table becomes the
    // first.
    const auto afterAnalysis = report.Tables.empty() ? report.Tables.end() : report.Tables.begin() + 1;
    report.Tables.insert(afterAnalysis, NormReportTable(norm, judgement));
}
