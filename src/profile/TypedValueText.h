#pragma once

#include "profile/CellValue.h"

#include <string>
#include <string_view>

// Replaces every line break of a text (CR LF, and a lone CR or LF too, which would otherwise split the
// file's line) by the export tag, and the export tag by CR LF.
std::string TagLineBreaks(const std::string& text, const std::string& exportTag);
std::string UntagLineBreaks(std::string_view text, const std::string& exportTag);

// A typed value as the table file writes it: three upper-case hexadecimal digits of the type code
// followed by the value's text, each line break of a text replaced by the export tag. Never
// called for an empty value.
std::string TypedValueText(const CellValue& value, const std::string& exportTag);

// Reads a typed value back (the export tag becomes CR LF). Raises EConvertError
// "'<text>' is not a valid <type> value" when the code or the text does not convert.
CellValue ParseTypedValue(std::string_view text, const std::string& exportTag);
