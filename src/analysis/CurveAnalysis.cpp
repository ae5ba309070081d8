/*
 * Builds CurveAnalysis values in two ways. AnalyzeChart runs AnalyzeLine over each channel of a
 * finished chart. ChartAnalyzer keeps one LineAnalyzer per channel, which Update feeds with the
 * points appended since the last call. Both finish with CompareLines, which reads the first two
 * lines' peaks.
 */
#include "analysis/CurveAnalysis.h"

#include "curves/ChartData.h"

namespace {

// A null point matches whatever its Y holds, so a value left in it forces no restart.
bool SamePoint(const ChartPoint& a, const ChartPoint& b) {
    return a.X == b.X && a.Null == b.Null && (a.Null || a.Y == b.Y);
}

void CompareLines(CurveAnalysis& analysis) {
    const LineAnalysis& line1 = analysis.Lines[0].Figures;
    const LineAnalysis& line2 = analysis.Lines[1].Figures;
    if (line1.Peak && line2.Peak)
        analysis.PeakDifference = *line1.Peak - *line2.Peak;
}

} // namespace

CurveAnalysis AnalyzeChart(const ChartData& chart, const AnalysisThresholds& thresholds) {
    CurveAnalysis analysis;
    analysis.Thresholds = thresholds;
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel)
        analysis.Lines.push_back(
            {chart.ChannelTitle(channel), AnalyzeLine(chart.Points(channel), thresholds)});
    CompareLines(analysis);
    return analysis;
}

ChartAnalyzer::ChartAnalyzer(const AnalysisThresholds& thresholds) : thresholds(thresholds) {
    const ChartData names;
    // Titles come from a default ChartData, and Update never changes them.
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel)
        channels.push_back({LineAnalyzer(thresholds), names.ChannelTitle(channel), 0, {}, {}});
}

void ChartAnalyzer::SetThresholds(const AnalysisThresholds& newThresholds) {
    thresholds = newThresholds;
    for (Channel& channel : channels) {
        channel.Analyzer = LineAnalyzer(thresholds);
        channel.Taken = 0;
        channel.Figures = {};
    }
}

void ChartAnalyzer::Update(const ChartData& chart) {
    for (int index = 0; index < ChartData::ChannelCount; ++index) {
        Channel& channel = channels[static_cast<std::size_t>(index)];
        const ChartPointStore& points = chart.Points(index);
        // Taken is one fewer than the line's length at the last Update. A line now no longer than
        // Taken has lost points, and a changed last fed point means earlier data was rewritten;
        // either case restarts the line.
        if (points.size() <= channel.Taken ||
            (channel.Taken > 0 && !SamePoint(points[channel.Taken - 1], channel.LastTaken))) {
            channel.Analyzer.Reset();
            channel.Taken = 0;
        }
        if (points.empty()) {
            channel.Figures = channel.Analyzer.Result();
            continue;
        }
        // With 5 points and Taken 0, points 0 to 3 are fed and Taken becomes 4. The newest point
        // goes only into a copy, so if it is changed or made null later, the next Update feeds its
        // new state without a restart.
        for (; channel.Taken + 1 < points.size(); ++channel.Taken)
            channel.Analyzer.Add(points[channel.Taken]);
        if (channel.Taken > 0)
            channel.LastTaken = points[channel.Taken - 1];
        LineAnalyzer withNewest = channel.Analyzer;
        withNewest.Add(points.back());
        channel.Figures = withNewest.Result();
    }
}

CurveAnalysis ChartAnalyzer::Result() const {
    CurveAnalysis analysis;
    analysis.Thresholds = thresholds;
    for (const Channel& channel : channels)
        analysis.Lines.push_back({channel.Name, channel.Figures});
    CompareLines(analysis);
    return analysis;
}
