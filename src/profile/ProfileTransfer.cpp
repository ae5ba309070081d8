#include "profile/ProfileTransfer.h"

#include "base/ErrorPrefix.h"
#include "meter/MeterFrames.h"
#include "profile/CellText.h"

#include <utility>

namespace {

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
        WithErrorPrefix(SegmentColumnName(column) + " in row " + std::to_string(row) + ": ", [&] {
            std::string text = CellDisplayText(grid.Cell(column, row), MeterNumberFormat(kind));
            CheckMeterCanTake(text, kind);
            steps.push_back(StepOfColumn(column, TransferDirection::ToMeter, std::move(text)));
        });
    }
    return steps;
}
