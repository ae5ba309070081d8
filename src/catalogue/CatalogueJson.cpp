/*
 * Turns catalogue entries and trend statistics into the command line's output. Runs become either
 * a JSON object each, gathered into a "runs" list, or a tab-separated text line each. Trend
 * figures become a JSON or text line. The JSON builders use the analysis report's quoting and
 * number helpers. The text forms use Decimal, which prints "-" wherever a value is missing.
 */
#include "catalogue/CatalogueJson.h"

#include "analysis/AnalysisReport.h"

#include <cmath>
#include <cstdio>

namespace {

// A missing verdict becomes the bare JSON literal null, not a quoted string.
std::string JsonVerdict(const std::optional<Verdict>& verdict) {
    return verdict ? JsonString(VerdictName(*verdict)) : "null";
}

} // namespace

std::string CatalogueRunJson(const CatalogueEntry& entry) {
    const RunInfo& info = entry.Info;
    std::string json =
        "{\"file\":" + JsonString(entry.Path) + ",\"start\":" + JsonString(entry.Start) +
        ",\"duration_s\":" + JsonNumber(entry.DurationSeconds) + ",\"station\":" + JsonString(info.Station) +
        ",\"profile\":" + JsonString(info.Profile) + ",\"operator\":" + JsonString(info.Operator) +
        ",\"board\":" + JsonString(info.Board) + ",\"job\":" + JsonString(info.Job) +
        ",\"note\":" + JsonString(info.Note) + ",\"verdict\":" + JsonVerdict(entry.OverallVerdict) +
        ",\"window_index\":" + JsonNumber(entry.WindowIndex) + ",\"lines\":[";
    for (std::size_t index = 0; index < entry.Lines.size(); ++index) {
        const CatalogueLine& line = entry.Lines[index];
        // The line figures come without braces, so each line's object is opened and closed here
        // around them and its optional verdict keys.
        json += (index > 0 ? ",{" : "{") + LineFiguresJson(line.Name, line.Figures);
        // A line's verdict and window_index are written only when the run has an overall verdict.
        // Otherwise the line's object holds just its figures.
        if (entry.OverallVerdict)
            json += ",\"verdict\":" + JsonVerdict(line.LineVerdict) +
                    ",\"window_index\":" + JsonNumber(line.WindowIndex);
        json += "}";
    }
    json += "]";
    // The error key appears only for a run that could not be read, so readers must treat it as
    // optional.
    if (!entry.Error.empty())
        json += ",\"error\":" + JsonString(entry.Error);
    return json + "}";
}

namespace {

// Prints fixed-point with the given decimals, e.g. 246.06 at 1 decimal gives "246.1". Empty and
// non-finite values print "-", so a column never shows nan or inf.
std::string Decimal(const std::optional<double>& value, int decimals) {
    if (!value || !std::isfinite(*value))
        return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, *value);
    return text;
}

} // namespace

std::string CatalogueRunsJson(const std::vector<CatalogueEntry>& entries) {
    std::string json = "{\"runs\":[";
    for (std::size_t index = 0; index < entries.size(); ++index)
        json += (index > 0 ? ",\n" : "\n") + CatalogueRunJson(entries[index]);
    return json + "]}\n";
}

std::string CatalogueRunsText(const std::vector<CatalogueEntry>& entries) {
    std::string text;
    for (const CatalogueEntry& entry : entries) {
        const auto peak = [&](std::size_t line) {
            return line < entry.Lines.size() ? Decimal(entry.Lines[line].Figures.Peak, 1) : "-";
        };
        const RunInfo& info = entry.Info;
        // The error, when present, becomes one more tab-separated column after the file path.
        text += entry.Start + "\t" + Decimal(entry.DurationSeconds, 0) + " s\t" + info.Profile + "\t" +
                info.Board + "\t" + info.Operator + "\t" +
                (entry.OverallVerdict ? VerdictName(*entry.OverallVerdict) : "-") + "\t" + peak(0) + "\t" +
                peak(1) + "\t" + entry.Path + (entry.Error.empty() ? "" : "\t" + entry.Error) + "\n";
    }
    return text;
}

std::string TrendJson(const std::string& figure, int line, const TrendStatistics& statistics) {
    return "{\"figure\":" + JsonString(figure) + ",\"line\":" + std::to_string(line) +
           ",\"n\":" + std::to_string(statistics.Count) + ",\"mean\":" + JsonNumber(statistics.Mean) +
           ",\"sigma\":" + JsonNumber(statistics.Sigma) + ",\"cp\":" + JsonNumber(statistics.Cp) +
           ",\"cpk\":" + JsonNumber(statistics.Cpk) + "}\n";
}

std::string TrendText(const std::string& figure, int line, const TrendStatistics& statistics) {
    return figure + " (line " + std::to_string(line) + "): n " + std::to_string(statistics.Count) +
           ", mean " + Decimal(statistics.Mean, 2) + ", sigma " + Decimal(statistics.Sigma, 3) + ", Cp " +
           Decimal(statistics.Cp, 2) + ", Cpk " + Decimal(statistics.Cpk, 2) + "\n";
}
