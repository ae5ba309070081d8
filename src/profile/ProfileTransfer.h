#pragma once

#include "base/TextPattern.h"
#include "profile/CellValue.h"
#include "profile/GridModel.h"
#include "profile/ProfileColumns.h"

#include <cstdint>
#include <string>
#include <vector>

// Which way a transfer moves the profile: polls from the meter into the table (Meter To PC), or
// selects from the table into the meter (Data To Meter).
enum class TransferDirection { FromMeter, ToMeter };

// One exchange of a profile transfer: step 1 to 24 is table column 1 to 24.
struct TransferStep {
    int Column = 0;
    std::uint8_t Segment = 0; // 1 to 8
    SegmentValueKind Kind = SegmentValueKind::Rate;
    // A download's text for the segment write of its kind, which formats it into the select's data
    // characters; empty for an upload.
    std::string Data;
    TransferDirection Direction = TransferDirection::FromMeter;
};

// The 24 polls of an upload, segment by segment: rate, level, time.
std::vector<TransferStep> UploadSteps();

// What a polled value becomes in the table: a rate, which the meter holds in hundredths of ℃/min,
// a single (the product formed in extended precision); a level or a time an unsigned 32-bit
// integer (a negative value wraps round).
CellValue CellFromMeter(SegmentValueKind kind, std::int32_t value);

// The 24 selects of a download of the row, in the upload's order. A number cell's text is its value
// with two decimals for a rate and none for a level or a time, rounded half away from zero on its
// 15-digit form, whatever format the table shows it with; but an unsigned 32-bit integer (what an
// upload leaves in a level or a time) goes as its digits and a boolean as "True" or "False", as the
// table shows them. A text goes as it stands, an empty cell as the empty text. Every text is
// formatted before this returns, so that a cell the meter cannot take stops the download before
// anything is sent: EConvertError for a text that is no number, ERangeError for a rate text too
// short for its field or a negative level or time, each message starting with the cell's column
// name and row ("Rap-r5 in row 1: ").
std::vector<TransferStep> DownloadSteps(const GridModel& grid, int row);

// The cells of a download that the meter will be sent differently from what the table shows them,
// one text each (a pattern the window translates) in column order, so that the operator can cancel
// before anything is sent:
// - a number the meter's field changes: "Rap-r1 120.00 will be sent as 99.99, the meter's largest
//   rate" (or "the end mark" for a rate below it, "the meter's hundredths" or "the meter's four
//   digits" for one rounded or cut short);
// - a blank rate that ends the profile before values that follow it: "Rap-r3 (blank) will be sent
//   as -0.01, the end mark: the profile ends before segment 3";
// - a blank level or time of a segment that runs: "Tim-d2 (blank) will be sent as 0".
// A row with a cell the meter cannot take at all gives no list: DownloadSteps refuses it.
std::vector<TextPattern> DownloadDifferences(const GridModel& grid, int row);

// How many segments of a download run before the first end mark (a rate sent as -0.01): 0 to 8.
int SegmentsBeforeEndMark(const std::vector<TransferStep>& steps);
