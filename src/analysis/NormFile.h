#pragma once

#include "analysis/LineAnalysis.h"
#include "base/Exception.h"

#include <optional>
#include <string>
#include <vector>

// A norm file could not be read or makes no sense; the message names the file and, where
// one is at fault, the line.
class ENormFileError : public Exception {
public:
    using Exception::Exception;
};

// The bounds one figure must keep, bounds included; an empty bound sets no limit.
struct FigureLimits {
    std::optional<double> Min;
    std::optional<double> Max;

    bool operator==(const FigureLimits& other) const { return Min == other.Min && Max == other.Max; }
};

// The figures a norm can limit, in the order files, tables and reports list them.
enum class LimitedFigure { Peak, TimeAboveLiquidus, Soak, TimeToPeak, Rise, Fall };
constexpr int LimitedFigureCount = 6;

// A process norm: analysis thresholds (each one the file leaves out keeps the value it is
// applied to) and the limits of the figures.
struct ProcessNorm {
    std::string Name;
    std::optional<double> Liquidus;
    std::optional<double> SoakLow;
    std::optional<double> SoakHigh;
    std::optional<double> SlopeWindow;
    FigureLimits Limits[LimitedFigureCount];
    // Limits |Line1 peak - Line2 peak|.
    std::optional<double> PeakDifferenceMax;

    const FigureLimits& LimitsOf(LimitedFigure figure) const { return Limits[static_cast<int>(figure)]; }
    FigureLimits& LimitsOf(LimitedFigure figure) { return Limits[static_cast<int>(figure)]; }
};

// The figure's name in the analysis' JSON ("peak_c").
std::string FigureJsonName(LimitedFigure figure);
// The figure's value in a line's analysis; Fall is the signed max_fall (below 0 when falling).
std::optional<double> FigureValue(const LineAnalysis& line, LimitedFigure figure);

// The thresholds the analysis runs with: the norm's where it gives them, else the base's.
AnalysisThresholds ApplyNormThresholds(AnalysisThresholds base, const ProcessNorm& norm);

// Reads the text of a norm file: section "[Norm]" with "Key=Value" lines, ";" or "#" starting a
// comment. Numbers are decimals with a point; an empty value sets nothing. A value that is no
// number, a key the format does not know, a Min not below its Max, a soak band whose low end is
// above its high end or a slope window not above 0 raises ENormFileError
// "<path>, line <n>: <reason>". A file without a Name takes the file's name without its suffix.
ProcessNorm ParseNormText(const std::string& text, const std::string& path);
// Reads the file; a file that cannot be read raises ENormFileError with the reading error's message.
ProcessNorm ReadNormFile(const std::string& path);

// The norm as a file's text, with the comments and other lines of the original text kept: each
// key's line gets the norm's value (empty for no limit), keys the original lacks are added at the
// end of its section. An empty original gives a fresh file.
std::string NormFileText(const ProcessNorm& norm, const std::string& original = {});
// Replaces the file atomically with NormFileText of its current text (a missing file is created).
// A norm that would not read back (a Min not below its Max) raises ENormFileError and writes nothing.
void WriteNormFile(const std::string& path, const ProcessNorm& norm);
