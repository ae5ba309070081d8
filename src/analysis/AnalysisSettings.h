#pragma once

#include "analysis/LineAnalysis.h"

class IniFile;

// The thresholds in the settings file's section "Analysis" (keys "Liquidus", "SoakLow",
// "SoakHigh", "SlopeWindow"), as whole numbers. A missing key, or a slope window that is
// not above 0, reads as the default.
AnalysisThresholds ReadAnalysisThresholds(const IniFile& settings);
// Raises EIniFileError when the file cannot be written.
void WriteAnalysisThresholds(IniFile& settings, const AnalysisThresholds& thresholds);
