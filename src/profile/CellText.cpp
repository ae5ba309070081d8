#include "profile/CellText.h"

#include "base/NumberText.h"
#include "profile/DisplayFormat.h"

std::string CellDisplayText(const CellValue& value, const std::string& format) {
    switch (value.Type()) {
    case CellType::Empty:
        return {};
    case CellType::Text:
    case CellType::WideText:
        return value.AsText();
    case CellType::UInt32:
        return std::to_string(value.AsInteger());
    case CellType::Boolean:
        return value.AsBoolean() ? "True" : "False";
    default:
        break;
    }
    if (format.empty() || format == "@")
        return CellEditText(value);
    return FormatDisplayNumber(value.AsDouble(), format);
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
