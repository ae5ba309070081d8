#include "curves/CurveFile.h"

#include "base/ErrorPrefix.h"
#include "base/Exception.h"
#include "base/FilePlace.h"
#include "base/NumberText.h"
#include "base/TextFile.h"
#include "curves/ChartData.h"
#include "curves/CurveText.h"

#include <algorithm>
#include <new>

namespace {

const char NullText[] = "Null";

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

void ReadPairedLines(ChartData& chart, LineReader& reader) {
    std::vector<std::string_view> cells;
    while (!reader.AtEnd()) {
        SplitCells(reader.NextLine(), cells);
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
}

void ReadSharedXLines(ChartData& chart, LineReader& reader) {
    std::vector<std::string_view> cells;
    while (!reader.AtEnd()) {
        SplitCells(reader.NextLine(), cells);
        if (cells.empty() || IsBlankCell(cells[0]))
            continue;
        const double x = TextToFloat(cells[0]);
        const int yCells = static_cast<int>(std::min<std::size_t>(cells.size() - 1, ChartData::ChannelCount));
        for (int channel = 0; channel < yCells; ++channel) {
            const std::string_view yCell = cells[channel + 1];
            if (!IsBlankCell(yCell))
                AddCellPoint(chart, channel, x, yCell);
        }
    }
}

// Room in each channel for a point per line, so that a long file does not regrow the
// lists. Only a hint: a text of mostly blank lines would ask for far more than it adds,
// so it is bounded by the text's size, and a refusal is ignored.
void ReserveForText(ChartData& chart, const LineReader& reader, std::size_t textSize) {
    constexpr std::size_t SmallestLine = 8;
    const std::size_t points = std::min(reader.LineCountEstimate(), textSize / SmallestLine);
    try {
        for (int channel = 0; channel < ChartData::ChannelCount; ++channel)
            chart.ReservePoints(channel, points);
    } catch (const std::bad_alloc&) {
    }
}

} // namespace

void SaveCurveFile(const ChartData& chart, const std::string& path) {
    WithErrorPrefix("Error Saving Data - ", [&] {
        // The text is built whole and written in one piece.
        std::string text;
        int rows = 0;
        for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
            const std::string& title = chart.ChannelTitle(channel);
            AppendCell(text, 2 * channel, title + "(X)");
            AppendCell(text, 2 * channel + 1, title + "(Y)");
            rows = std::max(rows, chart.PointCount(channel));
        }
        text += "\r\n";
        text.reserve(text.size() + static_cast<std::size_t>(rows) * 64);

        for (int row = 0; row < rows; ++row) {
            for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
                if (channel != 0)
                    text += '\t';
                const auto& points = chart.Points(channel);
                if (static_cast<std::size_t>(row) >= points.size()) {
                    text += '\t'; // an empty X and an empty Y
                    continue;
                }
                const ChartPoint point = points[static_cast<std::size_t>(row)];
                AppendFloatText(text, point.X);
                text += '\t';
                if (point.Null)
                    text += NullText;
                else
                    AppendFloatText(text, point.Y);
            }
            text += "\r\n";
        }
        ReplaceFileContents(path, text);
    });
}

void LoadCurveFile(ChartData& chart, const std::string& path) {
    WithErrorPrefix("Error Loading Data - ", [&] {
        RepaintHold hold(chart);
        const std::string bytes = ReadWholeFile(path);
        LineReader reader(bytes);
        ReserveForText(chart, reader, bytes.size());
        try {
            if (IsSharedXHeader(reader.NextLine()))
                ReadSharedXLines(chart, reader);
            else
                ReadPairedLines(chart, reader);
        } catch (const EConvertError& error) {
            throw EConvertError(AtFileLine(path, reader.LineNumber(), error.Message()));
        }
    });
}
