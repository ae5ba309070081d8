/*
 * Builds typed cell values from each kind of source value and reads them back. All integer kinds,
 * booleans and currency share the int64 alternative of the variant, so only the CellType tag tells
 * them apart; Single, Double and Date keep their own floating alternatives. The readers never
 * fail: a value read as the wrong kind gives 0, an empty text or a converted number.
 */
#include "profile/CellValue.h"

CellValue CellValue::FromText(std::string text) {
    return {CellType::Text, std::move(text)};
}

CellValue CellValue::FromWideText(std::string text) {
    return {CellType::WideText, std::move(text)};
}

CellValue CellValue::FromInt16(std::int16_t value) {
    return {CellType::Int16, std::int64_t{value}};
}

CellValue CellValue::FromInt32(std::int32_t value) {
    return {CellType::Int32, std::int64_t{value}};
}

CellValue CellValue::FromUInt32(std::uint32_t value) {
    return {CellType::UInt32, std::int64_t{value}};
}

CellValue CellValue::FromByte(std::uint8_t value) {
    return {CellType::Byte, std::int64_t{value}};
}

CellValue CellValue::FromSingle(float value) {
    return {CellType::Single, value};
}

CellValue CellValue::FromDouble(double value) {
    return {CellType::Double, value};
}

// Held as the raw count of ten-thousandths; AsDouble divides by 10000, so 12345 reads back as
// 1.2345.
CellValue CellValue::FromCurrencyUnits(std::int64_t tenThousandths) {
    return {CellType::Currency, tenThousandths};
}

CellValue CellValue::FromDate(double days) {
    return {CellType::Date, days};
}

CellValue CellValue::FromBoolean(bool value) {
    return {CellType::Boolean, std::int64_t{value ? 1 : 0}};
}

// Every integer kind, Single, Double, Currency and Date count as numbers; booleans do not, even
// though they share the integer storage.
bool CellValue::IsNumber() const {
    return type != CellType::Empty && type != CellType::Text && type != CellType::WideText &&
           type != CellType::Boolean;
}

const std::string& CellValue::AsText() const {
    // A static empty string lets the method return a reference for every kind of value, including
    // the empty one.
    static const std::string none;
    if (const auto* text = std::get_if<std::string>(&data))
        return *text;
    return none;
}

double CellValue::AsDouble() const {
    // Currency has to be checked before the generic int64 case, which would otherwise give the
    // unscaled count.
    if (type == CellType::Currency)
        return static_cast<double>(std::get<std::int64_t>(data)) / 10000.0;
    if (const auto* integer = std::get_if<std::int64_t>(&data))
        return static_cast<double>(*integer);
    if (const auto* single = std::get_if<float>(&data))
        return static_cast<double>(*single);
    if (const auto* real = std::get_if<double>(&data))
        return *real;
    return 0;
}

std::int64_t CellValue::AsInteger() const {
    if (const auto* integer = std::get_if<std::int64_t>(&data))
        return *integer;
    return 0;
}

float CellValue::AsSingle() const {
    // A Single comes back from its own float; every other kind goes through AsDouble and is
    // narrowed.
    if (const auto* single = std::get_if<float>(&data))
        return *single;
    return static_cast<float>(AsDouble());
}
