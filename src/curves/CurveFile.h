#pragma once

#include <string>

class ChartData;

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

// The paired layout in pieces, for a file that is written as the chart grows: the header
// line and data line row, each with its CR LF, exactly as SaveCurveFile writes them.
void AppendCurveHeader(std::string& text, const ChartData& chart);
void AppendCurveRow(std::string& text, const ChartData& chart, int row);
// The number of data lines: the largest point count among the channels.
int CurveRowCount(const ChartData& chart);
