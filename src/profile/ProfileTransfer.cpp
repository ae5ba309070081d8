/*
 * Turns the profile grid's segment columns 1 to 24 into meter transfer steps, one per column, and
 * meter values back into cells. DownloadSteps formats each cell in the meter's fixed format and
 * checks it before any step is built. DownloadDifferences formats the cells the same way to list
 * the cells whose sent value will differ from their shown text. SegmentsBeforeEndMark counts a
 * download's rate steps up to the end mark.
 */
#include "profile/ProfileTransfer.h"

#include "base/ErrorPrefix.h"
#include "base/Exception.h"
#include "base/NumberText.h"
#include "meter/MeterFrames.h"
#include "profile/CellText.h"

#include <optional>
#include <utility>

namespace {

// The segment number fits the byte field, since SegmentOfColumn gives 1 to 8 for columns 1 to 24;
// upload steps leave the data empty.
TransferStep StepOfColumn(int column, TransferDirection direction, std::string data = {}) {
    return {column, static_cast<std::uint8_t>(SegmentOfColumn(column)), ValueKindOfColumn(column),
            std::move(data), direction};
}

// The meter holds a rate in hundredths and a level or a time in whole units, so a number goes out
// with that many decimals. They are the formats the table's layout gives those columns, so a number
// sends what the laid-out table shows, and a format changed since no longer changes what is sent.
const char* MeterNumberFormat(SegmentValueKind kind) {
    return kind == SegmentValueKind::Rate ? "#0.00" : "#0";
}

// The segment write formats the text again; this only raises its errors before the first write.
void CheckMeterCanTake(const std::string& text, SegmentValueKind kind) {
    if (kind == SegmentValueKind::Rate)
        MeterFrames::FormatRateData(text);
    else
        MeterFrames::FormatLevelTimeData(text);
}

// The end mark and the largest rate are put in as these texts whatever the user's decimal separator.
constexpr const char* EndMarkData = "-0.01";
constexpr const char* LargestRateData = "99.99";

std::string MeterData(const std::string& text, SegmentValueKind kind) {
    return kind == SegmentValueKind::Rate ? MeterFrames::FormatRateData(text)
                                          : MeterFrames::FormatLevelTimeData(text);
}

// The two fixed texts map straight to their numbers, so they do not depend on how TryTextToFloat
// reads a decimal separator.
std::optional<double> NumberOfData(const std::string& data) {
    if (data == EndMarkData)
        return -0.01;
    if (data == LargestRateData)
        return 99.99;
    return TryTextToFloat(data);
}

// A shown value that the meter gets otherwise, and why.
UiText ChangedValueText(SegmentValueKind kind, const std::string& data) {
    if (data == LargestRateData)
        return UiText("ProfileTransfer", "%1 %2 will be sent as %3, the meter's largest rate");
    if (data == EndMarkData)
        return UiText("ProfileTransfer", "%1 %2 will be sent as %3, the end mark");
    return kind == SegmentValueKind::Rate
               ? UiText("ProfileTransfer", "%1 %2 will be sent as %3, the meter's hundredths")
               : UiText("ProfileTransfer", "%1 %2 will be sent as %3, the meter's four digits");
}

bool AnyCellShownAfter(const GridModel& grid, int column, int row) {
    // Only segment columns of the row are checked, whatever the grid's width.
    for (int later = column + 1; later <= TransferStepCount; ++later)
        if (!grid.DisplayText(later, row).empty())
            return true;
    return false;
}

} // namespace

std::vector<TransferStep> UploadSteps() {
    std::vector<TransferStep> steps;
    for (int column = 1; column <= TransferStepCount; ++column)
        steps.push_back(StepOfColumn(column, TransferDirection::FromMeter));
    return steps;
}

CellValue CellFromMeter(SegmentValueKind kind, std::int32_t value) {
    if (kind == SegmentValueKind::Rate)
        return CellValue::FromSingle(static_cast<float>(static_cast<long double>(value) * 0.01L));
    return CellValue::FromUInt32(static_cast<std::uint32_t>(value));
}

std::vector<TransferStep> DownloadSteps(const GridModel& grid, int row) {
    std::vector<TransferStep> steps;
    for (int column = 1; column <= TransferStepCount; ++column) {
        const SegmentValueKind kind = ValueKindOfColumn(column);
        // Runs each cell's formatting and check under a prefix naming its column and row, e.g.
        // "Tem-l2 in row 3: " for column 5 in row 3.
        WithErrorPrefix(SegmentColumnName(column) + " in row " + std::to_string(row) + ": ", [&] {
            std::string text = CellDisplayText(grid.Cell(column, row), MeterNumberFormat(kind));
            CheckMeterCanTake(text, kind);
            steps.push_back(StepOfColumn(column, TransferDirection::ToMeter, std::move(text)));
        });
    }
    return steps;
}

std::vector<TextPattern> DownloadDifferences(const GridModel& grid, int row) {
    std::vector<TextPattern> differences;
    bool ended = false;
    for (int column = 1; column <= TransferStepCount; ++column) {
        const SegmentValueKind kind = ValueKindOfColumn(column);
        const std::string shown = grid.DisplayText(column, row);
        std::string data;
        try {
            data = MeterData(CellDisplayText(grid.Cell(column, row), MeterNumberFormat(kind)), kind);
        } catch (const Exception&) {
            // A cell the meter cannot take yields no list at all; the same formatting raises for
            // that cell in DownloadSteps.
            return {};
        }
        const std::string name = SegmentColumnName(column);
        const std::optional<double> sent = NumberOfData(data);
        // A blank rate is reported as the end mark only when a later segment column of the row
        // shows something; for example, a blank Rap-r3 with Tem-l3 filled names segment 3. Once
        // the end mark is reached, blanks are no longer reported.
        if (shown.empty()) {
            if (kind == SegmentValueKind::Rate && !ended && AnyCellShownAfter(grid, column, row))
                differences.push_back(
                    {UiText(
                         "ProfileTransfer",
                         "%1 (blank) will be sent as %2, the end mark: the profile ends before segment %3"),
                     {name, EndMarkData, std::to_string(SegmentOfColumn(column))}});
            else if (kind != SegmentValueKind::Rate && !ended && sent)
                differences.push_back(
                    {UiText("ProfileTransfer", "%1 (blank) will be sent as %2"), {name, FloatToText(*sent)}});
        } else if (const std::optional<double> value = TryTextToFloat(shown);
                   value && sent && *value != *sent) {
            differences.push_back({ChangedValueText(kind, data), {name, shown, FloatToText(*sent)}});
        }
        // ended turns on at the first rate whose data is the end mark text and stays on for the
        // rest of the row.
        ended = ended || (kind == SegmentValueKind::Rate && data == EndMarkData);
    }
    return differences;
}

int SegmentsBeforeEndMark(const std::vector<TransferStep>& steps) {
    int segments = 0;
    for (const TransferStep& step : steps) {
        if (step.Kind != SegmentValueKind::Rate)
            continue;
        // Steps run in column order, so the k-th rate step is segment k: an end mark in segment
        // 3's rate gives 2, and with no end mark the result is the number of rate steps.
        if (MeterFrames::FormatRateData(step.Data) == EndMarkData)
            break;
        ++segments;
    }
    return segments;
}
