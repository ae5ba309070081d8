#include "curves/CsvExport.h"

#include "curves/ElapsedTime.h"

#include "base/ErrorPrefix.h"
#include "base/TextFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace {

const char Header[] = "\xEF\xBB\xBF"
                      "Time (s),Line1 (\xE2\x84\x83),Line2 (\xE2\x84\x83)\r\n";

// A point's time in whole milliseconds, as a double so that no time is out of range.
double Milliseconds(const ChartPoint& point) {
    // + 0.0 turns a rounded -0 into 0.
    return MillisecondsOfDays(point.X) + 0.0;
}

// Orders times with every NaN after all numbers, so that sorting stays well defined.
bool Earlier(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        return !std::isnan(a) && std::isnan(b);
    return a < b;
}

bool SameTime(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

struct TimedPoint {
    double Milliseconds;
    ChartPoint Point;
};

std::vector<TimedPoint> InTimeOrder(const ChartPointStore& line) {
    std::vector<TimedPoint> timed;
    timed.reserve(line.size());
    for (const ChartPoint point : line)
        timed.push_back({Milliseconds(point), point});
    std::stable_sort(timed.begin(), timed.end(), [](const TimedPoint& a, const TimedPoint& b) {
        return Earlier(a.Milliseconds, b.Milliseconds);
    });
    return timed;
}

// Fixed notation, shortest round trip: a whole number of milliseconds divided by 1000
// reads as at most three decimals, so no trailing zeros appear.
void AppendTime(std::string& text, double milliseconds) {
    char digits[400];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, milliseconds / 1000, std::chars_format::fixed).ptr;
    text.append(digits, end);
}

void AppendValue(std::string& text, const ChartPoint& point) {
    if (point.Null)
        return;
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, point.Y).ptr;
    text.append(digits, end);
}

} // namespace

std::string CurvesAsCsv(const ChartPointStore& line1, const ChartPointStore& line2) {
    const std::vector<TimedPoint> lines[] = {InTimeOrder(line1), InTimeOrder(line2)};
    std::string text = Header;
    text.reserve(text.size() + std::max(line1.size(), line2.size()) * 24);
    std::size_t next[] = {0, 0};
    const auto remains = [&](int line) { return next[line] < lines[line].size(); };
    while (remains(0) || remains(1)) {
        double time = 0;
        if (!remains(1) ||
            (remains(0) && !Earlier(lines[1][next[1]].Milliseconds, lines[0][next[0]].Milliseconds)))
            time = lines[0][next[0]].Milliseconds;
        else
            time = lines[1][next[1]].Milliseconds;
        AppendTime(text, time);
        for (int line = 0; line < 2; ++line) {
            text += ',';
            if (remains(line) && SameTime(lines[line][next[line]].Milliseconds, time))
                AppendValue(text, lines[line][next[line]++].Point);
        }
        text += "\r\n";
    }
    return text;
}

void SaveCsvFile(const ChartData& chart, const std::string& path) {
    WithErrorPrefix("Error Saving Data - ",
                    [&] { ReplaceFileContents(path, CurvesAsCsv(chart.Points(0), chart.Points(1))); });
}
