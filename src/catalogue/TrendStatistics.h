#pragma once

#include "analysis/NormFile.h"

#include <optional>
#include <string>
#include <vector>

// A figure over runs: the count, the mean, the sample standard deviation and the process capability
// against a figure's limits. Cp = (USL - LSL) / 6σ needs both limits; Cpk = min(USL - μ, μ - LSL) / 3σ
// takes the sides that are there. With fewer than 2 values only the count is given. With σ = 0 (every
// value the same) Cp and Cpk would be infinite, which says nothing a number could: both are left
// empty, and the mean and σ show why.
struct TrendStatistics {
    int Count = 0;
    std::optional<double> Mean;
    std::optional<double> Sigma;
    std::optional<double> Cp;
    std::optional<double> Cpk;
};

TrendStatistics ComputeTrendStatistics(const std::vector<double>& values, const FigureLimits& limits = {});

// The figures a trend can follow: the JSON names of a line's figures in "--analyze" ("peak_c",
// "time_above_liquidus_s", ...) and "window_index".
bool IsTrendFigure(const std::string& name);
// The norm's limits of that figure (none for a figure no norm limits).
FigureLimits TrendFigureLimits(const ProcessNorm& norm, const std::string& figure);
