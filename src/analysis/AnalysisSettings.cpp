#include "analysis/AnalysisSettings.h"

#include "base/IniFile.h"

#include <cmath>

namespace {

const char* const Section = "Analysis";

} // namespace

AnalysisThresholds ReadAnalysisThresholds(const IniFile& settings) {
    const AnalysisThresholds defaults;
    AnalysisThresholds thresholds;
    const auto read = [&settings](const char* key, double value) {
        return settings.ReadInteger(Section, key, static_cast<int>(value));
    };
    thresholds.Liquidus = read("Liquidus", defaults.Liquidus);
    thresholds.SoakLow = read("SoakLow", defaults.SoakLow);
    thresholds.SoakHigh = read("SoakHigh", defaults.SoakHigh);
    thresholds.SlopeWindow = read("SlopeWindow", defaults.SlopeWindow);
    if (thresholds.SlopeWindow <= 0)
        thresholds.SlopeWindow = defaults.SlopeWindow;
    return thresholds;
}

void WriteAnalysisThresholds(IniFile& settings, const AnalysisThresholds& thresholds) {
    const auto write = [&settings](const char* key, double value) {
        settings.WriteInteger(Section, key, static_cast<int>(std::lround(value)));
    };
    write("Liquidus", thresholds.Liquidus);
    write("SoakLow", thresholds.SoakLow);
    write("SoakHigh", thresholds.SoakHigh);
    write("SlopeWindow", thresholds.SlopeWindow);
}
