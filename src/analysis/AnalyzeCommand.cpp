#include "analysis/AnalyzeCommand.h"

#include "analysis/AnalysisReport.h"
#include "analysis/AnalysisSettings.h"
#include "base/Exception.h"
#include "base/IniFile.h"
#include "curves/ChartData.h"
#include "curves/CurveFileOpen.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>

namespace {

const char Usage[] = "usage: thermograph --analyze FILE.Ps [--json] [--liquidus C] [--soak-low C] "
                     "[--soak-high C] [--slope-window S]\n";

struct AnalyzeOptions {
    std::string File;
    bool Json = false;
    AnalysisThresholds Thresholds;
};

class UsageError : public Exception {
public:
    using Exception::Exception;
};

// A number written with a decimal point, as command lines write them in any locale.
double ThresholdValue(const std::string& option, const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        throw UsageError(option + " needs a number, not '" + text + "'");
    return value;
}

AnalyzeOptions ParseOptions(const std::vector<std::string>& arguments, const AnalysisThresholds& stored) {
    AnalyzeOptions options;
    options.Thresholds = stored;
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
        if (const auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.erase(equals);
        }
        const auto takeValue = [&]() {
            if (value)
                return *value;
            if (i + 1 >= arguments.size())
                throw UsageError(name + " needs a value");
            return arguments[++i];
        };
        if (name == "--json" && !value) {
            options.Json = true;
        } else if (name == "--analyze") {
            if (haveFile)
                throw UsageError("only one file can be analysed");
            options.File = takeValue();
            haveFile = true;
        } else {
            bool known = false;
            for (const auto& [optionName, field] : thresholdOptions) {
                if (name == optionName) {
                    options.Thresholds.*field = ThresholdValue(name, takeValue());
                    known = true;
                }
            }
            if (!known)
                throw UsageError("unknown argument '" + arguments[i] + "'");
        }
    }
    if (!haveFile)
        throw UsageError("--analyze needs a file");
    if (options.Thresholds.SlopeWindow <= 0)
        throw UsageError("the slope window must be above 0 seconds");
    if (options.Thresholds.SoakLow > options.Thresholds.SoakHigh)
        throw UsageError("the soak band's low end must not be above its high end");
    return options;
}

} // namespace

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
    try {
        options = ParseOptions(arguments, ReadAnalysisThresholds(IniFile(settingsFile)));
    } catch (const UsageError& error) {
        err << "thermograph: " << error.Message() << "\n" << Usage;
        return 2;
    }
    ChartData chart;
    try {
        LoadCurveFileAsOpen(chart, options.File);
    } catch (const Exception& error) {
        err << error.Message() << "\n";
        return 1;
    }
    const CurveAnalysis analysis = AnalyzeChart(chart, options.Thresholds);
    out << (options.Json ? FormatAnalysisJson(analysis) : FormatAnalysisText(analysis));
    out.flush();
    return out ? 0 : 1;
}
