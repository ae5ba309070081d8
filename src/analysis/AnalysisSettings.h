#pragma once

#include "analysis/LineAnalysis.h"

#include <string>
#include <vector>

class IniFile;

// A threshold key whose text is no number, as the settings file holds it.
struct UnreadableThreshold {
    std::string Key;  // "Liquidus"
    std::string Text; // "abc"
    double Used = 0;  // the default used instead
};

struct StoredThresholds {
    AnalysisThresholds Thresholds;
    std::vector<UnreadableThreshold> Unreadable;
};

// The thresholds in the settings file's section "Analysis" (keys "Liquidus", "SoakLow",
// "SoakHigh", "SlopeWindow"), as decimals ("217.5", "1e2"; whole numbers as the settings file reads
// them, "0x0A" included). A missing or empty key, or a slope window that is not above 0, reads as the
// default; so does a text that is no number, which is also listed as unreadable.
StoredThresholds ReadStoredThresholds(const IniFile& settings);
AnalysisThresholds ReadAnalysisThresholds(const IniFile& settings);

// The threshold that the key names; 0 for a key that names none.
double ThresholdOfKey(const AnalysisThresholds& thresholds, const std::string& key);

// Writes the four keys, each as the shortest text that reads back as its value, except the keys
// named in keep, whose text in the file stays as it is. Raises EIniFileError when the file cannot
// be written.
void WriteAnalysisThresholds(IniFile& settings, const AnalysisThresholds& thresholds,
                             const std::vector<std::string>& keep = {});

// "<path>: [Analysis] Liquidus=abc is no number; 217 is used, and the text is kept in the file
// until another value is set." A line for each key; empty when none is unreadable.
std::string UnreadableThresholdsText(const std::string& path,
                                     const std::vector<UnreadableThreshold>& unreadable);
