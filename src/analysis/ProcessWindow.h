#pragma once

#include "analysis/CurveAnalysis.h"
#include "analysis/NormFile.h"

#include <optional>
#include <string>
#include <vector>

// How a figure stands against its limits: within them (bounds included), outside, or not there
// to be checked.
enum class CheckState { Pass, Fail, Missing };
enum class Verdict { Pass, Fail, Incomplete };

struct FigureCheck {
    LimitedFigure Figure;
    CheckState State;
};

// A line against a norm. A line without points is not judged (Judged false, nothing else set).
struct LineJudgement {
    std::string Name;
    bool Judged = false;
    Verdict LineVerdict = Verdict::Incomplete;
    // The largest deviation from the middle of a two-sided limit, in percent of its half range.
    std::optional<double> WindowIndex;
    bool Gapped = false;
    std::vector<FigureCheck> Checks; // the limited figures only, in LimitedFigure's order
};

struct ProcessJudgement {
    std::string NormName;
    Verdict Overall = Verdict::Incomplete;
    std::optional<double> WindowIndex;
    std::vector<LineJudgement> Lines;
    // Against PeakDifferenceMax; empty when the norm sets no such limit.
    std::optional<CheckState> PeakDifference;
};

CheckState CheckFigure(const std::optional<double>& value, const FigureLimits& limits);
LineJudgement JudgeLine(const std::string& name, const LineAnalysis& figures, const ProcessNorm& norm);
// Constant work for a chart's analysis, however many points lie behind it: the verdict can
// follow a recording tick by tick.
ProcessJudgement JudgeProcess(const CurveAnalysis& analysis, const ProcessNorm& norm);

// "pass", "fail", "incomplete" (JSON and text) and "PASS" ... for the status line.
std::string VerdictName(Verdict verdict);
std::string CheckStateName(CheckState state);
// "window index 62 %" (rounded to whole percent) or "no window index".
std::string WindowIndexText(const std::optional<double>& index);
// "PASS — window index 62 %", "INCOMPLETE — no window index".
std::string VerdictSummary(const ProcessJudgement& judgement);
// The figures whose check failed, by their JSON names, separated by ", ".
std::string FailingFigures(const LineJudgement& line);
