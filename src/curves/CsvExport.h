#pragma once

#include "curves/ChartData.h"

#include <string>

// The curves as a table that spreadsheets open: UTF-8 with a byte-order mark, CR LF line
// ends, comma separators and '.' as the decimal point whatever the user's settings.
// Header "Time (s),Line1 (℃),Line2 (℃)"; one row per distinct time of either line, in
// increasing time. The time is x × 86400 rounded to the millisecond, without trailing
// zeros; a value is the shortest text that reads back to the same double, empty where
// the line has no point or a null point at that time. Several points of a line at the
// same time each get a row, in the line's order.
std::string CurvesAsCsv(const ChartPointStore& line1, const ChartPointStore& line2);

// Writes the chart's two lines as CSV to path, replacing it atomically. Failures raise
// "Error Saving Data - ..." (EFileError); an existing file is then left as it was.
void SaveCsvFile(const ChartData& chart, const std::string& path);
