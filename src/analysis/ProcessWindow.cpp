/*
 * Judges a chart's analysis against a process norm. Each line's limited figures are checked in
 * turn and folded into a line verdict and a window index; the lines and the peak difference then
 * make the overall verdict. JudgeProcess calls JudgeLine for every line, and JudgeLine calls
 * CheckFigure and DeviationPercent for each figure, while TakeLargest carries the largest
 * deviation upward. The remaining functions turn verdicts and indexes into text for reports and
 * the status line.
 */
#include "analysis/ProcessWindow.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {

// An empty value leaves largest as it is. An empty largest takes the value, since value_or then
// yields the value itself.
void TakeLargest(std::optional<double>& largest, const std::optional<double>& value) {
    if (value)
        largest = std::max(largest.value_or(*value), *value);
}

// 100 at either bound, 0 in the middle; only for a figure with both bounds.
std::optional<double> DeviationPercent(const std::optional<double>& value, const FigureLimits& limits) {
    if (!value || !limits.Min || !limits.Max)
        return std::nullopt;
    const double middle = (*limits.Min + *limits.Max) / 2;
    const double halfRange = (*limits.Max - *limits.Min) / 2;
    // Outside the bounds this goes past 100: with Min 235 and Max 250 the middle is 242.5 and the
    // half range 7.5, so 253 gives 10.5 / 7.5, 140 %.
    return 100 * std::fabs(*value - middle) / halfRange;
}

} // namespace

CheckState CheckFigure(const std::optional<double>& value, const FigureLimits& limits) {
    if (!value)
        return CheckState::Missing;
    if ((limits.Min && *value < *limits.Min) || (limits.Max && *value > *limits.Max))
        return CheckState::Fail;
    return CheckState::Pass;
}

LineJudgement JudgeLine(const std::string& name, const LineAnalysis& figures, const ProcessNorm& norm) {
    LineJudgement line;
    line.Name = name;
    if (figures.Points == 0)
        return line;
    line.Judged = true;
    line.Gapped = figures.Gapped;
    bool anyFail = false;
    bool anyMissing = false;
    for (int index = 0; index < LimitedFigureCount; ++index) {
        const auto figure = static_cast<LimitedFigure>(index);
        const FigureLimits& limits = norm.LimitsOf(figure);
        // Figures with no bound are left out, so a figure the analysis lacks counts as missing
        // only when the norm limits it.
        if (!limits.Min && !limits.Max)
            continue;
        const std::optional<double> value = FigureValue(figures, figure);
        const CheckState state = CheckFigure(value, limits);
        line.Checks.push_back({figure, state});
        anyFail = anyFail || state == CheckState::Fail;
        anyMissing = anyMissing || state == CheckState::Missing;
        TakeLargest(line.WindowIndex, DeviationPercent(value, limits));
    }
    // A fail outweighs everything else. A gapped line whose checks all pass is still only
    // incomplete.
    line.LineVerdict = anyFail                        ? Verdict::Fail
                       : anyMissing || figures.Gapped ? Verdict::Incomplete
                                                      : Verdict::Pass;
    return line;
}

ProcessJudgement JudgeProcess(const CurveAnalysis& analysis, const ProcessNorm& norm) {
    ProcessJudgement judgement;
    judgement.NormName = norm.Name;
    bool anyFail = false;
    bool anyIncomplete = false;
    bool anyJudged = false;
    for (const auto& line : analysis.Lines) {
        judgement.Lines.push_back(JudgeLine(line.Name, line.Figures, norm));
        const LineJudgement& judged = judgement.Lines.back();
        // Lines without points stay in the list but leave the verdict, the window index and
        // anyJudged untouched.
        if (!judged.Judged)
            continue;
        anyJudged = true;
        anyFail = anyFail || judged.LineVerdict == Verdict::Fail;
        anyIncomplete = anyIncomplete || judged.LineVerdict == Verdict::Incomplete;
        TakeLargest(judgement.WindowIndex, judged.WindowIndex);
    }
    if (norm.PeakDifferenceMax) {
        const std::optional<double> difference =
            analysis.PeakDifference ? std::optional<double>(std::fabs(*analysis.PeakDifference))
                                    : std::nullopt;
        // The difference is compared by its size. A missing one is recorded as Missing but, unlike
        // a missing line figure, does not make the overall verdict incomplete.
        judgement.PeakDifference = CheckFigure(difference, {std::nullopt, norm.PeakDifferenceMax});
        anyFail = anyFail || judgement.PeakDifference == CheckState::Fail;
    }
    // With no judged line the verdict is incomplete, unless the peak difference has already
    // failed.
    judgement.Overall = anyFail                       ? Verdict::Fail
                        : anyIncomplete || !anyJudged ? Verdict::Incomplete
                                                      : Verdict::Pass;
    return judgement;
}

std::string VerdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Pass:
        return "pass";
    case Verdict::Fail:
        return "fail";
    case Verdict::Incomplete:
        break;
    }
    // Reached for Incomplete and for any value outside the enum.
    return "incomplete";
}

std::string CheckStateName(CheckState state) {
    switch (state) {
    case CheckState::Pass:
        return "pass";
    case CheckState::Fail:
        return "fail";
    case CheckState::Missing:
        break;
    }
    return "missing";
}

std::string VerdictSummary(const ProcessJudgement& judgement) {
    std::string verdict = VerdictName(judgement.Overall);
    std::transform(verdict.begin(), verdict.end(), verdict.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Only the verdict word is upper-cased, byte by byte. The dash is appended afterwards and is
    // left as it is.
    return verdict + " — " + WindowIndexText(judgement.WindowIndex);
}

std::string WindowIndexText(const std::optional<double>& index) {
    if (!index)
        return "no window index";
    // Room for the digits of any finite double in fixed notation.
    char percent[400];
    const auto end =
        std::to_chars(percent, percent + sizeof percent, std::round(*index), std::chars_format::fixed, 0);
    return "window index " + std::string(percent, end.ptr) + " %";
}

std::string FailingFigures(const LineJudgement& line) {
    std::string names;
    for (const FigureCheck& check : line.Checks) {
        if (check.State == CheckState::Fail)
            names += (names.empty() ? "" : ", ") + FigureJsonName(check.Figure);
    }
    return names;
}
