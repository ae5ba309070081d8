#pragma once

#include "catalogue/CatalogueEntry.h"
#include "catalogue/CatalogueJson.h"
#include "curves/ChartData.h"
#include "curves/CurveFile.h"

#include <filesystem>
#include <string>

// A run file of points once a second on both lines, rising from 25 ℃ to peak and falling back, Line2
// 5 ℃ below Line1.
inline void WriteRunFile(const std::filesystem::path& path, double peak, int points = 120) {
    ChartData chart;
    for (int second = 0; second < points; ++second) {
        const double rise = 1 - std::abs(second - points / 2.0) / (points / 2.0);
        const double y = 25 + (peak - 25) * rise;
        chart.AddPoint(0, second / 86400.0, y);
        chart.AddPoint(1, second / 86400.0, y - 5);
    }
    SaveCurveFile(chart, path.u8string());
}

// Everything of an entry that the catalogue keeps, as one text to compare.
inline std::string EntryText(const CatalogueEntry& entry) {
    return CatalogueRunsJson({entry}) + entry.FileName + "|" + entry.NormError + "|" +
           std::to_string(entry.RunStamp.Size) + "," + std::to_string(entry.RunStamp.Modified) + "|" +
           std::to_string(entry.InfoStamp.Size) + "," + std::to_string(entry.InfoStamp.Modified) + "|" +
           std::to_string(entry.Thresholds.Liquidus) + "," + std::to_string(entry.Thresholds.SoakLow) + "," +
           std::to_string(entry.Thresholds.SoakHigh) + "," + std::to_string(entry.Thresholds.SlopeWindow) +
           "|" + entry.Info.Norm + "|" +
           std::to_string(entry.Lines.size() > 1 && entry.Lines[1].Figures.Gapped);
}
