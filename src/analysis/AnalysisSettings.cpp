/*
 * Reads and writes the four analysis thresholds in the settings file's "Analysis" section.
 * ReadStoredThresholds reads each key as text and parses it with TryParseThreshold. Any non-empty
 * text that fails to parse is recorded together with the default used in its place, and
 * UnreadableThresholdsText turns that list into messages. WriteAnalysisThresholds writes the
 * shortest round-trip text, and skips the keys listed in keep so that unreadable text can stay in
 * the file.
 */
#include "analysis/AnalysisSettings.h"

#include "base/IniFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

const char* const Section = "Analysis";

// The settings file's whole numbers (hexadecimal after "0x" included), else a decimal in the C
// locale's form: the file reads the same wherever the program runs.
bool TryParseThreshold(const std::string& text, double& value) {
    // Integers are tried first so that "0x0A" reads as 10. from_chars would stop at the "x" and
    // the text would be refused.
    if (int whole = 0; TryParseIniInteger(text, whole)) {
        value = whole;
        return true;
    }
    // from_chars takes no leading '+', so a single one is skipped. "+-1" keeps its '+' and is
    // refused rather than read as -1, and "+1e2" reads as 100.
    const char* first = text.data() + (text.size() > 1 && text[0] == '+' && text[1] != '-' ? 1 : 0);
    const char* last = text.data() + text.size();
    double number = 0;
    const auto result = std::from_chars(first, last, number);
    // The whole text must be consumed and the result finite: "1e400" is out of range and "inf" is
    // not finite, so both are refused.
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

std::string ThresholdText(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

} // namespace

StoredThresholds ReadStoredThresholds(const IniFile& settings) {
    const AnalysisThresholds defaults;
    StoredThresholds stored;
    const auto read = [&](const char* key, double defaultValue) {
        const std::string text = settings.ReadString(Section, key, "");
        double value = defaultValue;
        // A missing or empty key keeps the default without being listed. On a failed parse, value
        // stays at the default because TryParseThreshold assigns only on success.
        if (!text.empty() && !TryParseThreshold(text, value))
            stored.Unreadable.push_back({key, text, defaultValue});
        return value;
    };
    AnalysisThresholds& thresholds = stored.Thresholds;
    thresholds.Liquidus = read("Liquidus", defaults.Liquidus);
    thresholds.SoakLow = read("SoakLow", defaults.SoakLow);
    thresholds.SoakHigh = read("SoakHigh", defaults.SoakHigh);
    thresholds.SlopeWindow = read("SlopeWindow", defaults.SlopeWindow);
    // A slope window of 0 or below falls back to the default but is not listed as unreadable.
    if (thresholds.SlopeWindow <= 0)
        thresholds.SlopeWindow = defaults.SlopeWindow;
    return stored;
}

AnalysisThresholds ReadAnalysisThresholds(const IniFile& settings) {
    return ReadStoredThresholds(settings).Thresholds;
}

double ThresholdOfKey(const AnalysisThresholds& thresholds, const std::string& key) {
    const std::pair<const char*, double> keys[] = {{"Liquidus", thresholds.Liquidus},
                                                   {"SoakLow", thresholds.SoakLow},
                                                   {"SoakHigh", thresholds.SoakHigh},
                                                   {"SlopeWindow", thresholds.SlopeWindow}};
    for (const auto& [name, value] : keys)
        if (key == name)
            return value;
    return 0;
}

void WriteAnalysisThresholds(IniFile& settings, const AnalysisThresholds& thresholds,
                             const std::vector<std::string>& keep) {
    const auto write = [&](const char* key, double value) {
        // Keys named in keep are not written, so the text they have in the file stays as it is.
        if (std::find(keep.begin(), keep.end(), key) == keep.end())
            settings.WriteString(Section, key, ThresholdText(value));
    };
    write("Liquidus", thresholds.Liquidus);
    write("SoakLow", thresholds.SoakLow);
    write("SoakHigh", thresholds.SoakHigh);
    write("SlopeWindow", thresholds.SlopeWindow);
}

std::string UnreadableThresholdsText(const std::string& path,
                                     const std::vector<UnreadableThreshold>& unreadable) {
    std::string text;
    for (const UnreadableThreshold& key : unreadable)
        text += (text.empty() ? "" : "\n") + path + ": [" + Section + "] " + key.Key + "=" + key.Text +
                " is no number; " + ThresholdText(key.Used) +
                " is used, and the text is kept in the file until another value is set.";
    return text;
}
