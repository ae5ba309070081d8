/*
 * Computes one figure's statistics over many runs. It also tells which figures a trend may follow
 * and which limits a norm sets for them.
 */
#include "catalogue/TrendStatistics.h"

#include "analysis/AnalysisReport.h"

#include <algorithm>
#include <cmath>

namespace {

const char WindowIndexFigure[] = "window_index";

} // namespace

TrendStatistics ComputeTrendStatistics(const std::vector<double>& values, const FigureLimits& limits) {
    TrendStatistics statistics;
    statistics.Count = static_cast<int>(values.size());
    if (values.size() < 2)
        return statistics;
    double sum = 0;
    for (const double value : values)
        sum += value;
    const double mean = sum / values.size();
    double squares = 0;
    for (const double value : values)
        squares += (value - mean) * (value - mean);
    // This is the sample standard deviation, dividing by n - 1. For example, 244, 246 and 248 give
    // mean 246, squares 8, and sigma sqrt(8 / 2) = 2.
    const double sigma = std::sqrt(squares / (values.size() - 1));
    statistics.Mean = mean;
    statistics.Sigma = sigma;
    // The comparison also fails for a NaN sigma, which therefore returns here too.
    if (!(sigma > 0))
        return statistics;
    // Take limits 240 to 255 and the values above: Cp = 15 / 12 = 1.25, the upper side is 9 / 6 =
    // 1.5 and the lower side 6 / 6 = 1.0, so Cpk = 1.0.
    if (limits.Min && limits.Max)
        statistics.Cp = (*limits.Max - *limits.Min) / (6 * sigma);
    if (limits.Max)
        statistics.Cpk = (*limits.Max - mean) / (3 * sigma);
    if (limits.Min) {
        const double lower = (mean - *limits.Min) / (3 * sigma);
        // With only a lower limit, that side alone becomes Cpk.
        statistics.Cpk = statistics.Cpk ? std::min(*statistics.Cpk, lower) : lower;
    }
    return statistics;
}

bool IsTrendFigure(const std::string& name) {
    const auto& fields = LineFigureFields();
    return name == WindowIndexFigure ||
           std::any_of(fields.begin(), fields.end(),
                       [&](const LineFigureField& field) { return name == field.JsonName; });
}

FigureLimits TrendFigureLimits(const ProcessNorm& norm, const std::string& figure) {
    // When no name matches, empty limits are returned, so Cp and Cpk stay empty for that figure.
    for (int index = 0; index < LimitedFigureCount; ++index) {
        const auto limited = static_cast<LimitedFigure>(index);
        if (FigureJsonName(limited) == figure)
            return norm.LimitsOf(limited);
    }
    return {};
}
