#pragma once

#include <string>

// Formats a number with a display format pattern of the "#0.00" family: "0" a digit that is always
// shown, "#" a digit shown only when significant, "." the decimal separator (the user's), ","
// (in the integer part) thousands grouping, text in single or double quotes and any other
// character shown as it stands; up to three sections separated by ";" for positive, negative and
// zero values. The value is rounded half away from zero on its 15-significant-digit decimal form,
// so 1.005 with "#0.00" gives "1.01" and 12.5 with "#0" gives "13".
std::string FormatDisplayNumber(double value, const std::string& format);
