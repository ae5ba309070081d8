/*
 * Turns one run file into a CatalogueEntry. CatalogueRunFile takes the file stamps first, reads
 * the run info and the norm it names, applies the norm's thresholds, loads the curves and passes
 * them to BuildCatalogueEntry, which analyses every line and, given a norm, judges it. Failures
 * reading the info, norm or curves are caught and kept as message text in the entry instead of
 * being thrown. The start time comes from an archive-shaped file name through StartOfArchiveName,
 * or else from the modification time turned into local text.
 */
#include "catalogue/CatalogueEntry.h"

#include "analysis/CurveAnalysis.h"
#include "base/Exception.h"
#include "base/LocalTime.h"
#include "base/Utf8Path.h"
#include "curves/ChartData.h"
#include "curves/CurveFileOpen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;

namespace {

// The caller keeps from + count within the text; a count of 0 gives true.
bool AllDigits(const std::string& text, std::size_t from, std::size_t count) {
    return std::all_of(text.begin() + from, text.begin() + from + count,
                       [](char c) { return c >= '0' && c <= '9'; });
}

// 32 bytes holds the 19 characters of "YYYY-MM-DDTHH:MM:SS" and its terminator.
std::string LocalTimeText(std::time_t time) {
    const std::tm local = LocalTime(time);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// Takes the smallest and largest X over every channel; with no points, first stays +infinity and
// last -infinity, so 0 is returned.
double DurationOf(const ChartData& chart) {
    double first = std::numeric_limits<double>::infinity();
    double last = -first;
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
        for (const ChartPoint point : chart.Points(channel)) {
            first = std::min(first, point.X);
            last = std::max(last, point.X);
        }
    }
    return last >= first ? AnalysisSeconds(last) - AnalysisSeconds(first) : 0;
}

// C++17 has no clock_cast: the file clock's distance from now, taken to the system clock.
std::string LocalTimeOfFileTime(fs::file_time_type modified) {
    // Adds the file time's offset from the file clock's now to the system clock's now; the two
    // readings are taken a moment apart, so the result may be off by that gap.
    const auto system =
        std::chrono::system_clock::now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                               modified - fs::file_time_type::clock::now());
    return LocalTimeText(std::chrono::system_clock::to_time_t(system));
}

} // namespace

// Either failing query gives the empty stamp {0, 0}, the same as a missing file.
FileStamp StampOfFile(const std::string& path) {
    std::error_code error;
    const fs::path file = Utf8Path(path);
    const auto size = fs::file_size(file, error);
    if (error)
        return {};
    const auto modified = fs::last_write_time(file, error);
    if (error)
        return {};
    // The raw tick count of the file clock, which CatalogueRunFile turns back into a
    // file_time_type.
    return {static_cast<std::int64_t>(size), static_cast<std::int64_t>(modified.time_since_epoch().count())};
}

std::string LocalModificationTime(const std::string& path) {
    std::error_code error;
    const auto modified = fs::last_write_time(Utf8Path(path), error);
    if (error)
        return {};
    return LocalTimeOfFileTime(modified);
}

std::string StartOfArchiveName(const std::string& fileName) {
    // "YYYY-MM-DD_HH-MM-SS", then ".Ps" or "_<n>.Ps".
    const std::size_t stampLength = 19;
    // 22 is the shortest shape, the stamp plus ".Ps", as in "2026-12-13_17-25-00.Ps".
    if (fileName.size() < stampLength + 3)
        return {};
    const std::string& n = fileName;
    const bool shaped = AllDigits(n, 0, 4) && n[4] == '-' && AllDigits(n, 5, 2) && n[7] == '-' &&
                        AllDigits(n, 8, 2) && n[10] == '_' && AllDigits(n, 11, 2) && n[13] == '-' &&
                        AllDigits(n, 14, 2) && n[16] == '-' && AllDigits(n, 17, 2);
    if (!shaped)
        return {};
    const std::string rest = n.substr(stampLength);
    const bool plain = rest == ".Ps";
    // For "_2.Ps" the size is 5 and one digit is checked; the size > 4 test rejects "_.Ps", so the
    // digit count is never 0.
    const bool numbered = rest.size() > 4 && rest[0] == '_' && rest.substr(rest.size() - 3) == ".Ps" &&
                          AllDigits(rest, 1, rest.size() - 4);
    if (!plain && !numbered)
        return {};
    // "2026-12-13_17-25-00_2.Ps" becomes "2026-12-13T17:25:00".
    std::string start = n.substr(0, stampLength);
    start[10] = 'T';
    start[13] = ':';
    start[16] = ':';
    return start;
}

CatalogueEntry BuildCatalogueEntry(const std::string& path, const ChartData& chart,
                                   const AnalysisThresholds& thresholds, const ProcessNorm* norm,
                                   const RunInfo& info, const std::string& modifiedLocal) {
    CatalogueEntry entry;
    entry.Path = path;
    entry.FileName = Utf8Path(path).filename().u8string();
    entry.Start = StartOfArchiveName(entry.FileName);
    if (entry.Start.empty())
        entry.Start = modifiedLocal;
    entry.DurationSeconds = DurationOf(chart);
    entry.Thresholds = thresholds;
    entry.Info = info;
    const CurveAnalysis analysis = AnalyzeChart(chart, thresholds);
    std::optional<ProcessJudgement> judgement;
    if (norm != nullptr) {
        judgement = JudgeProcess(analysis, *norm);
        entry.OverallVerdict = judgement->Overall;
        entry.WindowIndex = judgement->WindowIndex;
    }
    // The index into analysis.Lines also serves as the chart channel and the index into
    // judgement->Lines, so all three are taken in the same order.
    for (std::size_t index = 0; index < analysis.Lines.size(); ++index) {
        CatalogueLine line;
        line.Name = analysis.Lines[index].Name;
        line.Points = chart.PointCount(static_cast<int>(index));
        line.Figures = analysis.Lines[index].Figures;
        // Lines the judgement did not judge keep no verdict and no window index.
        if (judgement && judgement->Lines[index].Judged) {
            line.LineVerdict = judgement->Lines[index].LineVerdict;
            line.WindowIndex = judgement->Lines[index].WindowIndex;
        }
        entry.Lines.push_back(line);
    }
    return entry;
}

CatalogueEntry CatalogueRunFile(const std::string& path, const AnalysisThresholds& baseThresholds,
                                const std::string& normFolder) {
    // The stamps first: a file that changes while it is read is seen as changed at the next refresh.
    const FileStamp runStamp = StampOfFile(path);
    const FileStamp infoStamp = StampOfFile(RunInfoPath(path));
    const std::string fileName = Utf8Path(path).filename().u8string();
    // The stamp's time, so that the file is looked at once; a file that is not there has none.
    const std::string modified =
        StartOfArchiveName(fileName).empty() && runStamp != FileStamp{}
            ? LocalTimeOfFileTime(fs::file_time_type(fs::file_time_type::duration(runStamp.Modified)))
            : "";
    CatalogueEntry entry;
    RunInfo info;
    std::string infoError;
    try {
        // When the info cannot be read, info stays default with an empty Norm, so no norm is read
        // and the base thresholds apply.
        info = ReadRunInfo(path);
    } catch (const Exception& error) {
        infoError = error.Message();
    }
    std::optional<ProcessNorm> norm;
    std::string normError;
    if (!info.Norm.empty()) {
        try {
            norm = ReadNormFile((Utf8Path(normFolder) / Utf8Path(info.Norm)).u8string());
        } catch (const Exception& error) {
            normError = error.Message();
        }
    }
    const AnalysisThresholds thresholds = norm ? ApplyNormThresholds(baseThresholds, *norm) : baseThresholds;
    try {
        ChartData chart;
        // If loading or analysis throws, the entry is filled by hand below: no lines, zero
        // duration and no verdict, with the same start fallback as BuildCatalogueEntry.
        LoadCurveFileAsOpen(chart, path);
        entry = BuildCatalogueEntry(path, chart, thresholds, norm ? &*norm : nullptr, info, modified);
    } catch (const Exception& error) {
        entry.Path = path;
        entry.FileName = fileName;
        entry.Start = StartOfArchiveName(entry.FileName);
        if (entry.Start.empty())
            entry.Start = modified;
        entry.Thresholds = thresholds;
        entry.Info = info;
        entry.Error = error.Message();
    }
    if (!infoError.empty())
        entry.Error += (entry.Error.empty() ? "" : "; ") + infoError;
    entry.NormError = normError;
    // Set last, so every path through the reads ends with the stamps taken before them.
    entry.RunStamp = runStamp;
    entry.InfoStamp = infoStamp;
    return entry;
}
