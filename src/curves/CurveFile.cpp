#include "curves/CurveFile.h"

#include "base/ByteOrderMark.h"
#include "base/ErrorPrefix.h"
#include "base/Exception.h"
#include "base/FilePlace.h"
#include "base/FormatSettings.h"
#include "base/NumberText.h"
#include "base/TextFile.h"
#include "curves/ChartData.h"
#include "curves/CurveText.h"
#include "recording/TickRow.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <optional>
#include <tuple>

namespace {

const char NullText[] = "Null";
const char LineEnd[] = "\r\n";

static_assert(std::tuple_size<decltype(TickRow::Y)>::value == ChartData::ChannelCount,
              "a tick's row holds a Y for every channel");

// One data line: each channel's cells (appendChannel(channel)), tab-separated.
template <typename AppendChannel> void AppendDataLine(std::string& text, AppendChannel appendChannel) {
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
        if (channel != 0)
            text += '\t';
        appendChannel(channel);
    }
    text += LineEnd;
}

// A point's X and Y cells; "Null" for the Y of a point without a value.
void AppendPointCells(std::string& text, double x, std::optional<double> y) {
    AppendFloatText(text, x);
    text += '\t';
    if (y)
        AppendFloatText(text, *y);
    else
        text += NullText;
}

// The chart's data line row: an empty X and Y for a channel that has no such point.
void AppendChartRow(std::string& text, const ChartData& chart, int row) {
    AppendDataLine(text, [&](int channel) {
        const auto& points = chart.Points(channel);
        if (static_cast<std::size_t>(row) >= points.size()) {
            text += '\t';
            return;
        }
        const ChartPoint point = points[static_cast<std::size_t>(row)];
        AppendPointCells(text, point.X, point.Null ? std::nullopt : std::optional<double>(point.Y));
    });
}

// The number of data lines: the largest point count among the channels.
int CurveRowCount(const ChartData& chart) {
    int rows = 0;
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel)
        rows = std::max(rows, chart.PointCount(channel));
    return rows;
}

bool IsNullCell(std::string_view cell) {
    if (cell.size() != 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        const char upper =
            (cell[i] >= 'a' && cell[i] <= 'z') ? static_cast<char>(cell[i] - 'a' + 'A') : cell[i];
        if (upper != "NULL"[i])
            return false;
    }
    return true;
}

bool IsSharedXHeader(std::string_view header) {
    return header.size() >= 3 && header[0] == '(' && (header[1] == 'X' || header[1] == 'x') &&
           header[2] == ')';
}

// Adds the point of one Y cell that is not blank: a null point for "NULL" in any case.
void AddCellPoint(ChartData& chart, int channel, double x, std::string_view yCell) {
    if (IsNullCell(yCell)) {
        const int index = chart.AddPoint(channel, x, 0);
        chart.SetPointNull(channel, index, true);
    } else {
        chart.AddPoint(channel, x, TextToFloat(yCell));
    }
}

// Adds the points of one line after the header, in the layout the header chose.
class CurveLineReader {
public:
    explicit CurveLineReader(ChartData& chart) : chart(chart) {}

    void Add(std::string_view line) {
        if (!headerSeen) {
            headerSeen = true;
            sharedX = IsSharedXHeader(WithoutByteOrderMark(line));
            return;
        }
        SplitCells(line, cells);
        if (sharedX)
            AddSharedX();
        else
            AddPaired();
    }

    // A row of plain numbers, as every saved recording holds, is read straight from the
    // text: each cell a digit or '-' and a digit first, read whole and within range, a tab
    // after each and the line's end after the last, with '.' the separator. It gives the
    // points the general way gives. Returns where the row's line ends, or nullptr having
    // added nothing: then the line goes the general way (blanks, "Null", empty cells, other
    // cell counts, errors).
    const char* TakePlainRow(const char* p, const char* end) {
        constexpr int MostCells = 2 * ChartData::ChannelCount;
        if (!headerSeen || DecimalSeparator() != '.')
            return nullptr;
        const int cellCount = sharedX ? 1 + ChartData::ChannelCount : MostCells;
        double values[MostCells];
        for (int i = 0; i < cellCount; ++i) {
            p = PlainNumber(p, end, values[i]);
            if (p == nullptr || p == end)
                return nullptr;
            const bool last = i + 1 == cellCount;
            if (last ? (*p != '\r' && *p != '\n') : *p != '\t')
                return nullptr;
            if (!last)
                ++p;
        }
        for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
            if (sharedX)
                chart.AddPoint(channel, values[0], values[1 + channel]);
            else
                chart.AddPoint(channel, values[2 * channel], values[2 * channel + 1]);
        }
        return p;
    }

private:
    // The number that starts at p, when it starts with a digit or '-' and a digit and
    // from_chars reads it within range; nullptr otherwise.
    static const char* PlainNumber(const char* p, const char* end, double& value) {
        const char* digit = p < end && *p == '-' ? p + 1 : p;
        if (digit >= end || *digit < '0' || *digit > '9')
            return nullptr;
        const auto result = std::from_chars(p, end, value);
        return result.ec == std::errc() ? result.ptr : nullptr;
    }

    void AddPaired() {
        const int pairs = static_cast<int>(std::min<std::size_t>(cells.size() / 2, ChartData::ChannelCount));
        for (int channel = 0; channel < pairs; ++channel) {
            const std::string_view xCell = cells[2 * channel];
            if (IsBlankCell(xCell))
                continue;
            const double x = TextToFloat(xCell);
            const std::string_view yCell = cells[2 * channel + 1];
            if (!IsBlankCell(yCell))
                AddCellPoint(chart, channel, x, yCell);
        }
    }

    void AddSharedX() {
        if (cells.empty() || IsBlankCell(cells[0]))
            return;
        const double x = TextToFloat(cells[0]);
        const int yCells = static_cast<int>(std::min<std::size_t>(cells.size() - 1, ChartData::ChannelCount));
        for (int channel = 0; channel < yCells; ++channel) {
            const std::string_view yCell = cells[channel + 1];
            if (!IsBlankCell(yCell))
                AddCellPoint(chart, channel, x, yCell);
        }
    }

    ChartData& chart;
    std::vector<std::string_view> cells;
    bool headerSeen = false;
    bool sharedX = false;
};

} // namespace

void AppendCurveHeader(std::string& text, const ChartData::Titles& titles) {
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
        const std::string& title = titles[static_cast<std::size_t>(channel)];
        AppendCell(text, 2 * channel, title + "(X)");
        AppendCell(text, 2 * channel + 1, title + "(Y)");
    }
    text += LineEnd;
}

void AppendCurveRow(std::string& text, const TickRow& row) {
    AppendDataLine(
        text, [&](int channel) { AppendPointCells(text, row.X, row.Y[static_cast<std::size_t>(channel)]); });
}

void SaveCurveFile(const ChartData& chart, const std::string& path) {
    WithErrorPrefix("Error Saving Data - ", [&] {
        // The text is built whole and written in one piece.
        std::string text;
        AppendCurveHeader(text, ChartData::ChannelTitles());
        const int rows = CurveRowCount(chart);
        text.reserve(text.size() + static_cast<std::size_t>(rows) * 64);
        for (int row = 0; row < rows; ++row)
            AppendChartRow(text, chart, row);
        ReplaceFileContents(path, text);
    });
}

void LoadCurveFile(ChartData& chart, const std::string& path) {
    WithErrorPrefix("Error Loading Data - ", [&] {
        RepaintHold hold(chart);
        // Read in blocks: the text is never held whole next to its points.
        CurveLineReader reader(chart);
        LineSplitter lines;
        const auto addLine = [&reader](std::string_view line) { reader.Add(line); };
        const auto takePlainRow = [&reader](const char* p, const char* end) {
            return reader.TakePlainRow(p, end);
        };
        try {
            ReadFileInBlocks(path,
                             [&](std::string_view block) { return lines.Add(block, addLine, takePlainRow); });
            lines.Finish(addLine);
        } catch (const EConvertError& error) {
            throw EConvertError(AtFileLine(path, lines.LineNumber(), error.Message()));
        }
    });
}
