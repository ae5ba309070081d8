#include "app/cli/ExportCommand.h"

#include "analysis/AnalysisSettings.h"
#include "analysis/CurveAnalysis.h"
#include "analysis/NormFile.h"
#include "analysis/ProcessWindow.h"
#include "app/window/AppFiles.h"

#include "app/chart/ChartAnalysisMarks.h"
#include "app/chart/ChartPictures.h"
#include "app/chart/ChartView.h"
#include "app/chart/RunReportPdf.h"
#include "app/window/DesignFonts.h"
#include "base/Exception.h"
#include "base/FormatSettings.h"
#include "base/IniFile.h"
#include "curves/ChartData.h"
#include "curves/CsvExport.h"
#include "curves/CurveFile.h"
#include "curves/CurveFileOpen.h"
#include "report/NormReportTable.h"

#include <QApplication>
#include <QSize>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

enum class Mode { Csv, Png, Svg, Report };

struct ModeName {
    Mode mode;
    const char* option;
};

const ModeName Modes[] = {
    {Mode::Csv, "--export-csv"},
    {Mode::Png, "--export-png"},
    {Mode::Svg, "--export-svg"},
    {Mode::Report, "--report"},
};

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
constexpr int LargestSide = 10000;
constexpr double SecondsPerDay = 86400;
// The chart's size in the window's design, which the pictures and the report keep.
const QSize ChartDesignSize(610, 364);
constexpr double StartUpTimeSpan = 361 / SecondsPerDay;

const char Usage[] = "usage: thermograph --export-csv IN.Ps OUT.csv\n"
                     "       thermograph --export-png IN.Ps OUT.png [--size WIDTHxHEIGHT]\n"
                     "       thermograph --export-svg IN.Ps OUT.svg [--size WIDTHxHEIGHT]\n"
                     "       thermograph --report IN.Ps OUT.pdf [--norm NORMFILE]\n";

struct Request {
    Mode mode = Mode::Csv;
    std::string in;
    std::string out;
    QSize size;       // empty: the default
    std::string norm; // the report's norm file; empty for none
};

int UsageError(const std::string& problem) {
    std::cerr << "thermograph: " << problem << "\n" << Usage;
    return ExitUsage;
}

// "WxH" with each side from 1 to LargestSide; an empty size when it is anything else.
QSize ParseSize(const std::string& text) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 == text.size() || x > 5 || text.size() - x - 1 > 5)
        return QSize();
    int sides[2] = {0, 0};
    const std::string parts[2] = {text.substr(0, x), text.substr(x + 1)};
    for (int i = 0; i < 2; ++i) {
        for (char c : parts[i]) {
            if (c < '0' || c > '9')
                return QSize();
            sides[i] = sides[i] * 10 + (c - '0');
        }
        if (sides[i] < 1 || sides[i] > LargestSide)
            return QSize();
    }
    return QSize(sides[0], sides[1]);
}

// The request the arguments make, or the usage error's exit status.
std::optional<Request> ParseRequest(const std::vector<std::string>& arguments, Mode mode, int& status) {
    Request request;
    request.mode = mode;
    const bool sized = mode == Mode::Png || mode == Mode::Svg;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (sized && arguments[i] == "--size") {
            if (i + 1 == arguments.size() || !request.size.isEmpty()) {
                status = UsageError("--size needs one WIDTHxHEIGHT");
                return std::nullopt;
            }
            request.size = ParseSize(arguments[++i]);
            if (request.size.isEmpty()) {
                status =
                    UsageError("bad size '" + arguments[i] + "': expected WIDTHxHEIGHT, each side 1 to " +
                               std::to_string(LargestSide));
                return std::nullopt;
            }
        } else if (mode == Mode::Report && arguments[i] == "--norm") {
            if (i + 1 == arguments.size() || !request.norm.empty()) {
                status = UsageError("--norm needs one norm file");
                return std::nullopt;
            }
            request.norm = arguments[++i];
        } else {
            files.push_back(arguments[i]);
        }
    }
    if (files.size() != 2) {
        status = UsageError(arguments[0] + " needs an input curve file and an output file");
        return std::nullopt;
    }
    request.in = files[0];
    request.out = files[1];
    return request;
}

// Runs a step; a failure's message goes to standard error.
bool Succeeded(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const Exception& error) {
        std::cerr << error.Message() << "\n";
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
    }
    return false;
}

// The time axis over the whole run (at least the window's start-up span), so that a
// picture of a file shows all of it.
void ShowWholeRun(ChartData& chart) {
    double first = 0;
    double last = 0;
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel)
        for (const ChartPoint& point : chart.Points(channel))
            if (std::isfinite(point.X)) {
                first = std::min(first, point.X);
                last = std::max(last, point.X);
            }
    chart.SetXAxis(first, std::max(StartUpTimeSpan, last - first));
}

int ExportCsv(const Request& request) {
    ChartData chart;
    if (!Succeeded([&] { LoadCurveFileAsOpen(chart, request.in); }))
        return ExitFailed;
    return Succeeded([&] { SaveCsvFile(chart, request.out); }) ? 0 : ExitFailed;
}

// The norm that --norm names, read before anything is written.
std::optional<ProcessNorm> RequestedNorm(const Request& request) {
    if (request.norm.empty())
        return std::nullopt;
    return ReadNormFile(request.norm);
}

// The file's analysis with the thresholds of the settings file (or the norm's), as the window
// shows it.
CurveAnalysis FileAnalysis(const ChartData& chart, const std::optional<ProcessNorm>& norm) {
    const IniFile settings(AppFiles::ForThisExecutable().SettingsFile);
    const AnalysisThresholds thresholds = ReadAnalysisThresholds(settings);
    return AnalyzeChart(chart, norm ? ApplyNormThresholds(thresholds, *norm) : thresholds);
}

// The picture or the report of the chart, with the analysis' marks drawn as the window draws them,
// and in the report with a norm its verdict.
void SaveRendered(ChartView& chart, const Request& request) {
    const std::optional<ProcessNorm> norm = RequestedNorm(request);
    const CurveAnalysis analysis = FileAnalysis(chart.Data(), norm);
    ChartAnalysisMarks marks(chart);
    marks.Show(analysis);
    chart.replot();
    if (request.mode == Mode::Png) {
        SaveChartPng(chart, request.out, request.size);
    } else if (request.mode == Mode::Svg) {
        SaveChartSvg(chart, request.out, request.size);
    } else {
        RunReport report = RunReportOf(request.in, std::nullopt, analysis, nullptr, -1);
        if (norm)
            AddNormTable(report, *norm, JudgeProcess(analysis, *norm));
        SaveRunReportPdf(chart, report, request.out);
    }
}

// Qt's own notes (a missing runtime folder, fonts) are no output of a command-line run.
void IgnoreQtMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

int Render(const Request& request, int& argc, char* argv[]) {
#ifndef _WIN32
    // Windows always has its desktop to draw with; elsewhere no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    qInstallMessageHandler(IgnoreQtMessages);
    QApplication application(argc, argv);
    ChartView chart;
    chart.setFont(WindowFont());
    chart.resize(ChartDesignSize);
    chart.SetStartUpAxes();
    if (!Succeeded([&] { LoadCurveFileAsOpen(chart.Data(), request.in); }))
        return ExitFailed;
    ShowWholeRun(chart.Data());
    return Succeeded([&] { SaveRendered(chart, request); }) ? 0 : ExitFailed;
}

} // namespace

std::string ExportUsage() {
    return Usage;
}

std::optional<int> RunExportCommand(int& argc, char* argv[]) {
    if (argc < 2)
        return std::nullopt;
    const std::string option = argv[1];
    const auto named = std::find_if(std::begin(Modes), std::end(Modes),
                                    [&option](const ModeName& mode) { return option == mode.option; });
    if (named == std::end(Modes))
        return std::nullopt;

    int status = 0;
    const auto request = ParseRequest(std::vector<std::string>(argv + 1, argv + argc), named->mode, status);
    if (!request)
        return status;
    // Curve files hold numbers in the user's format, as the window reads them.
    LoadFormatSettingsFromUserLocale();
    return request->mode == Mode::Csv ? ExportCsv(*request) : Render(*request, argc, argv);
}
