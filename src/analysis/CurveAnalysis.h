#pragma once

#include "analysis/LineAnalysis.h"

#include <optional>
#include <string>
#include <vector>

class ChartData;

// The analysis of a chart's lines, and what compares them.
struct CurveAnalysis {
    struct Line {
        std::string Name;
        LineAnalysis Figures;
    };
    AnalysisThresholds Thresholds;
    std::vector<Line> Lines;
    // Line1's peak minus Line2's; empty unless both have one.
    std::optional<double> PeakDifference;
};

// Analyses every line of the chart at once (a loaded file).
CurveAnalysis AnalyzeChart(const ChartData& chart, const AnalysisThresholds& thresholds);

// Keeps a chart's analysis up to date as points are appended: Update takes in only the
// points added since the last call. The newest point of each line is held back and only
// looked at for the result, so that a point made null right after it was added (a failed
// poll) costs no more than any other. A line that has fewer points than were taken in, or
// whose last taken point has changed, is analysed again from its start.
class ChartAnalyzer {
public:
    explicit ChartAnalyzer(const AnalysisThresholds& thresholds = {});

    const AnalysisThresholds& Thresholds() const { return thresholds; }
    // Analyses every point again against the new thresholds at the next Update.
    void SetThresholds(const AnalysisThresholds& newThresholds);
    void Update(const ChartData& chart);
    CurveAnalysis Result() const;

private:
    struct Channel {
        LineAnalyzer Analyzer; // every point but the newest
        std::string Name;
        std::size_t Taken = 0;
        ChartPoint LastTaken;
        LineAnalysis Figures; // with the newest point
    };

    AnalysisThresholds thresholds;
    std::vector<Channel> channels;
};
