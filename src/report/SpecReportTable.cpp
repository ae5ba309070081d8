/*
 * Builds the spec's table from a judgement, with plain text cells. It has a head row of line
 * names, a row per figure the spec limits, a peak difference row when one was judged, and a
 * verdict row; AddSpecTable inserts it after the first table.
 */
#include "report/SpecReportTable.h"

#include "analysis/AnalysisReport.h"
#include "analysis/ProcessWindow.h"

namespace {

std::string CheckText(const LineJudgement& line, LimitedFigure figure) {
    // NoFigure stands for a figure the line has no check for.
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

ReportTable SpecReportTable(const ProcessSpec& spec, const ProcessJudgement& judgement) {
    ReportTable table;
    table.Caption = "Spec " + judgement.SpecName + ": " + VerdictSummary(judgement);
    std::vector<std::string> heads{"", "Limits"};
    for (const LineJudgement& line : judgement.Lines)
        heads.push_back(line.Name);
    table.Rows.push_back(heads);
    // An empty analysis supplies only the labels and figures; figures the spec leaves unlimited
    // are skipped.
    for (const AnalysisRow& row : AnalysisTableRows({})) {
        if (!row.Figure || !(spec.LimitsOf(*row.Figure).Min || spec.LimitsOf(*row.Figure).Max))
            continue;
        std::vector<std::string> cells{row.Label, LimitsText(spec.LimitsOf(*row.Figure))};
        for (const LineJudgement& line : judgement.Lines)
            cells.push_back(line.Judged ? CheckText(line, *row.Figure) : NoFigure);
        table.Rows.push_back(cells);
    }
    if (judgement.PeakDifference)
        table.Rows.push_back({"Peak difference (℃)", LimitsText({std::nullopt, spec.PeakDifferenceMax}),
                              CheckStateName(*judgement.PeakDifference)});
    // The limits column of the verdict row stays empty.
    std::vector<std::string> verdicts{"Verdict", ""};
    for (const LineJudgement& line : judgement.Lines)
        verdicts.push_back(LineVerdictText(line));
    table.Rows.push_back(verdicts);
    return table;
}

void AddSpecTable(RunReport& report, const ProcessSpec& spec, const ProcessJudgement& judgement) {
    const auto afterAnalysis = report.Tables.empty() ? report.Tables.end() : report.Tables.begin() + 1;
    report.Tables.insert(afterAnalysis, SpecReportTable(spec, judgement));
}
