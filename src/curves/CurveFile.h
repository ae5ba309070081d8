#pragma once

#include "curves/ChartData.h"

#include <string>

struct TickRow;

// The curve file (*.Ps): tab-separated text, CR LF line ends, a header line and one
// line per point index.

// Writes every channel in the paired layout (an X and a Y column per channel; "Null"
// for the Y of a null point; empty cells where a channel has no such point).
// Failures raise "Error Saving Data - ..." (EFileError); an existing file is then
// left as it was.
void SaveCurveFile(const ChartData& chart, const std::string& path);

// Appends the file's points to the channels; never clears them. Reads the paired layout,
// or the shared-X layout (one X column, then a Y column per channel) when the header
// begins with "(X)" in any case. Failures raise "Error Loading Data - ..." (EFileError,
// EConvertError; a cell that is no number is named with the file and its line); the points
// read before the failure stay.
void LoadCurveFile(ChartData& chart, const std::string& path);

// The paired layout in pieces, for a file that grows tick by tick: the header line for the
// channels' titles and the data line of a tick's row (both lines at the row's X, "Null" for a
// line without a reading), each with its CR LF. A file of a header and rows is what
// SaveCurveFile writes for a chart that holds a point per line per row.
void AppendCurveHeader(std::string& text, const ChartData::Titles& titles);
void AppendCurveRow(std::string& text, const TickRow& row);
