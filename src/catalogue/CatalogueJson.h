#pragma once

#include "catalogue/CatalogueEntry.h"
#include "catalogue/TrendStatistics.h"

#include <string>
#include <vector>

// The command line's JSON, with the key names of "--analyze"; null where a value is empty.

// {"runs": [...]}, an object per run: file, start, duration_s, station, profile, operator, board, job,
// note, verdict, window_index, lines (per line the figures of "--analyze", with verdict and
// window_index where a norm applies), and error for a run that could not be read.
std::string CatalogueRunsJson(const std::vector<CatalogueEntry>& entries);
// One run's object of that list.
std::string CatalogueRunJson(const CatalogueEntry& entry);
// A line per run for people: start, duration, profile, board, operator, verdict, peaks, file.
std::string CatalogueRunsText(const std::vector<CatalogueEntry>& entries);

// {"figure": "peak_c", "line": 1, "n": 20, "mean": 246.1, "sigma": 1.3, "cp": 1.9, "cpk": 1.2}
std::string TrendJson(const std::string& figure, int line, const TrendStatistics& statistics);
std::string TrendText(const std::string& figure, int line, const TrendStatistics& statistics);
