#pragma once

#include "profile/CellValue.h"

#include <string>

// The texts of a cell's value, apart from the grid, so that what a cell shows under a given format
// can be had without that format being the cell's.

// What a cell holding the value shows under the format: empty for the empty value, a text
// unchanged, an unsigned integer as its digits (no format applies to it), a boolean as "True" or
// "False", any other number through the format, or as CellEditText gives it when the format is
// empty or "@".
std::string CellDisplayText(const CellValue& value, const std::string& format);

// The value's own text for a cell editor: numbers in full, unformatted.
std::string CellEditText(const CellValue& value);
