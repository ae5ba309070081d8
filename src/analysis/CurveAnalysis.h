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
// points added since the last call. A channel that has fewer points than before, or whose
// last analysed point has changed (a point made null right after it was added), is
// analysed again from its start.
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
        LineAnalyzer Analyzer;
        std::string Name;
        std::size_t Taken = 0;
        ChartPoint LastTaken;
    };

    AnalysisThresholds thresholds;
    std::vector<Channel> channels;
};
