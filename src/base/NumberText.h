#pragma once

#include <optional>
#include <string>
#include <string_view>

// The program's one number-to-text rule: up to 15 significant digits, rounded half up
// (decided on the exact binary value), trailing zeros dropped, fixed notation for
// 0.0001 <= |v| < 1e15, else d.dddE-x / d.dddEx; the user's decimal separator.
// Feeds the curve file, the value displays and the table file.
std::string FloatToText(double value);
// As FloatToText, appended to the text: no string of its own for each number.
void AppendFloatText(std::string& text, double value);

// The program's one text-to-number rule: blanks around, an optional sign, digits with at
// most one decimal separator (the user's), an optional exponent. Anything else is no number.
// Beyond a double's range: a text below the smallest subnormal reads as 0 (with its sign), the
// nearest value; one above the largest double up to that double's written text
// (1.79769313486232E308) reads as the largest double, so every written text reads back; a
// larger one is no number.
std::optional<double> TryTextToFloat(std::string_view text);

// As TryTextToFloat, but a text that is no number raises EConvertError
// "'<text>' is not a valid floating point value".
double TextToFloat(std::string_view text);
