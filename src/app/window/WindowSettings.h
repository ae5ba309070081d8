#pragma once

#include "analysis/LineAnalysis.h"
#include "app/runs/NextRunEntry.h"

#include <string>
#include <vector>

// What the window keeps in the settings file, as plain data: a snapshot taken on the window's
// thread that may be written on another.
struct WindowSettings {
    int XMax = 6;
    int YMax = 400;
    int LineWidth = 2;
    AnalysisThresholds Thresholds;
    // Threshold keys whose unreadable text stays in the file: no value has been set for them since.
    std::vector<std::string> KeptThresholdKeys;
    // "[Set] Language=" as the file had it or the chooser set it; empty: not written.
    std::string Language;
    // The operator and job remembered for the next run.
    NextRunEntry Remembered;
};

// Writes the keys of section "Set" in the order XMax, YMax, LineWidth, the thresholds, then
// Language, then the remembered operator and job of section "RunInfo"; raises EIniFileError at the
// first key that cannot be written, leaving the rest unwritten.
void WriteWindowSettings(const std::string& path, const WindowSettings& settings);
