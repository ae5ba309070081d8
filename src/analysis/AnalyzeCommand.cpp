/*
 * Turns the command line into a printed analysis. ParseOptions reads the arguments.
 * RunAnalyzeCommand then layers the thresholds (settings file, then a norm, then each command-line
 * value in order), loads the curve and prints the text or JSON form. Any failure before printing
 * arrives as an Exception, and UsageError is the one kind that adds the usage text and gives
 * status 2. With --check, CheckStatus turns the norm's overall verdict into the exit status.
 */
#include "analysis/AnalyzeCommand.h"

#include "analysis/AnalysisReport.h"
#include "analysis/AnalysisSettings.h"
#include "analysis/NormFile.h"
#include "analysis/ProcessWindow.h"
#include "base/Exception.h"
#include "base/IniFile.h"
#include "curves/ChartData.h"
#include "curves/CurveFileOpen.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>

namespace {

// AnalyzeUsage returns this text, and every usage error prints it after its message.
const char Usage[] =
    "usage: thermograph --analyze FILE.Ps [--json] [--norm NORMFILE [--check]] [--liquidus C] "
    "[--soak-low C] [--soak-high C] [--slope-window S]\n";

// The exit statuses of "--check".
constexpr int FailStatus = 3;
constexpr int IncompleteStatus = 4;

struct AnalyzeOptions {
    std::string File;
    bool Json = false;
    std::optional<std::string> Norm;
    bool Check = false;
    // The thresholds given on the line, which win over the norm's and the settings file's.
    std::vector<std::pair<double AnalysisThresholds::*, double>> Thresholds;
};

// RunAnalyzeCommand catches this type before Exception, so bad arguments or merged thresholds give
// status 2 and the usage text instead of status 1.
class UsageError : public Exception {
public:
    using Exception::Exception;
};

// A number written with a decimal point, as command lines write them in any locale.
double ThresholdValue(const std::string& option, const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    // from_chars accepts no leading space or plus sign, and a comma stops it: "1,5" parses "1" but
    // leaves ptr short of end and is refused. "inf" and "nan" parse but fail isfinite.
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        throw UsageError(option + " needs a number, not '" + text + "'");
    return value;
}

AnalyzeOptions ParseOptions(const std::vector<std::string>& arguments) {
    AnalyzeOptions options;
    // Each option writes one field through its member pointer, so a new threshold option needs
    // only a row here.
    const std::pair<const char*, double AnalysisThresholds::*> thresholdOptions[] = {
        {"--liquidus", &AnalysisThresholds::Liquidus},
        {"--soak-low", &AnalysisThresholds::SoakLow},
        {"--soak-high", &AnalysisThresholds::SoakHigh},
        {"--slope-window", &AnalysisThresholds::SlopeWindow},
    };
    bool haveFile = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // Only an argument starting with "--" is split, at its first '=': "--liquidus=220" gives
        // name "--liquidus" and value "220". A bare word containing '=' stays whole and ends as an
        // unknown argument.
        if (const auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.erase(equals);
        }
        // The value comes from the '=' part, or else the next argument is consumed by advancing i.
        // That argument is taken as it is even when it starts with "--", so "--norm --json" names
        // a norm file "--json".
        const auto takeValue = [&]() {
            if (value)
                return *value;
            if (i + 1 >= arguments.size())
                throw UsageError(name + " needs a value");
            return arguments[++i];
        };
        // A flag given a value, such as "--json=1", matches no branch and is reported as unknown,
        // with the whole argument in the message.
        if (name == "--json" && !value) {
            options.Json = true;
        } else if (name == "--check" && !value) {
            options.Check = true;
        } else if (name == "--norm") {
            if (options.Norm)
                throw UsageError("only one norm can be given");
            options.Norm = takeValue();
        } else if (name == "--analyze") {
            if (haveFile)
                throw UsageError("only one file can be analysed");
            options.File = takeValue();
            haveFile = true;
        } else {
            bool known = false;
            // A threshold may be given several times; each is recorded in order, and
            // ThresholdsToUse applies them in turn, so the last one wins.
            for (const auto& [optionName, field] : thresholdOptions) {
                if (name == optionName) {
                    options.Thresholds.emplace_back(field, ThresholdValue(name, takeValue()));
                    known = true;
                }
            }
            if (!known)
                throw UsageError("unknown argument '" + arguments[i] + "'");
        }
    }
    // The file option may stand anywhere, but it must appear exactly once: a second one was
    // refused above.
    if (!haveFile)
        throw UsageError("--analyze needs a file");
    if (options.Check && !options.Norm)
        throw UsageError("--check needs --norm");
    return options;
}

// The checks run on the merged values, whatever their source. With a soak band of 150 to 200,
// "--soak-low 210" leaves 210 above 200 and gives a usage error. A slope window of 0 from any
// source fails the same way.
AnalysisThresholds ThresholdsToUse(AnalysisThresholds thresholds, const AnalyzeOptions& options) {
    for (const auto& [field, value] : options.Thresholds)
        thresholds.*field = value;
    if (thresholds.SlopeWindow <= 0)
        throw UsageError("the slope window must be above 0 seconds");
    if (thresholds.SoakLow > thresholds.SoakHigh)
        throw UsageError("the soak band's low end must not be above its high end");
    return thresholds;
}

// Incomplete, and any value outside the three, falls out of the switch to IncompleteStatus.
int CheckStatus(Verdict verdict) {
    switch (verdict) {
    case Verdict::Pass:
        return 0;
    case Verdict::Fail:
        return FailStatus;
    case Verdict::Incomplete:
        break;
    }
    return IncompleteStatus;
}

} // namespace

// Matches "--analyze" or "--analyze=FILE" at any position, so the mode is chosen even when other
// options come first.
bool IsAnalyzeCommand(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--analyze" || argument.rfind("--analyze=", 0) == 0)
            return true;
    }
    return false;
}

std::string AnalyzeUsage() {
    return Usage;
}

int RunAnalyzeCommand(const std::vector<std::string>& arguments, const std::string& settingsFile,
                      std::ostream& out, std::ostream& err) {
    AnalyzeOptions options;
    std::optional<ProcessNorm> norm;
    AnalysisThresholds thresholds;
    ChartData chart;
    // Each later source of thresholds overrides the earlier ones, hence this order. The curve is
    // loaded last, so bad arguments are reported without reading it.
    try {
        options = ParseOptions(arguments);
        thresholds = ReadAnalysisThresholds(IniFile(settingsFile));
        if (options.Norm) {
            norm = ReadNormFile(*options.Norm);
            thresholds = ApplyNormThresholds(thresholds, *norm);
        }
        thresholds = ThresholdsToUse(thresholds, options);
        LoadCurveFileAsOpen(chart, options.File);
    } catch (const UsageError& error) {
        err << "thermograph: " << error.Message() << "\n" << Usage;
        return 2;
    } catch (const Exception& error) {
        err << error.Message() << "\n";
        return 1;
    }
    const CurveAnalysis analysis = AnalyzeChart(chart, thresholds);
    const std::optional<ProcessJudgement> judgement =
        norm ? std::optional<ProcessJudgement>(JudgeProcess(analysis, *norm)) : std::nullopt;
    const ProcessJudgement* judged = judgement ? &*judgement : nullptr;
    out << (options.Json ? FormatAnalysisJson(analysis, judged) : FormatAnalysisText(analysis, judged));
    out.flush();
    // A failed write gives status 1 even when the verdict passed.
    if (!out)
        return 1;
    // judgement is present whenever Check is set, because ParseOptions refuses --check without
    // --norm.
    return options.Check ? CheckStatus(judgement->Overall) : 0;
}
