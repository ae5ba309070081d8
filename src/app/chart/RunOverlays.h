#pragma once

#include "curves/ChartData.h"

#include <memory>
#include <string>
#include <vector>

class ChartCurve;
class ChartView;

// Runs from the catalogue laid over the chart for comparison: each run in a light colour of its
// own (line 1 solid, line 2 dashed) behind the chart's lines, named in the legend by its file. Like
// the reference run, never part of the chart's data.
class RunOverlays {
public:
    explicit RunOverlays(ChartView& chart);
    ~RunOverlays();
    RunOverlays(const RunOverlays&) = delete;
    RunOverlays& operator=(const RunOverlays&) = delete;

    // Replaces the overlaid runs with these files'. A file that fails to load raises the error of the
    // chart's Open and leaves the overlays as they were.
    void Show(const std::vector<std::string>& paths);
    void Clear();
    int Count() const { return static_cast<int>(runs.size()); }
    const ChartCurve& Curve(int run, int channel) const;

private:
    struct Run {
        std::unique_ptr<ChartData> Data;
        std::vector<ChartCurve*> Curves;
    };
    void Detach();

    ChartView& chart;
    std::vector<Run> runs;
};
