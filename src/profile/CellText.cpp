#include "profile/CellText.h"

#include "base/NumberText.h"
#include "profile/DisplayFormat.h"

// Texts, booleans and unsigned integers (what an upload leaves) show as they are edited, whatever
// the format; so does every value without a number format.
std::string CellDisplayText(const CellValue& value, const std::string& format) {
    const CellType type = value.Type();
    const bool formatted = type != CellType::Empty && type != CellType::Text && type != CellType::WideText &&
                           type != CellType::UInt32 && type != CellType::Boolean && !format.empty() &&
                           format != "@";
    return formatted ? FormatDisplayNumber(value.AsDouble(), format) : CellEditText(value);
}

std::string CellEditText(const CellValue& value) {
    switch (value.Type()) {
    case CellType::Empty:
        return {};
    case CellType::Text:
    case CellType::WideText:
        return value.AsText();
    case CellType::Int16:
    case CellType::Int32:
    case CellType::UInt32:
    case CellType::Byte:
        return std::to_string(value.AsInteger());
    case CellType::Boolean:
        return value.AsBoolean() ? "True" : "False";
    default:
        return FloatToText(value.AsDouble());
    }
}
