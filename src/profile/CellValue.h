#pragma once

#include <cstdint>
#include <string>
#include <variant>

// The kinds of value a grid cell can hold: the types the profile table file can carry.
enum class CellType {
    Empty,
    Text,     // 8-bit text in the file, UTF-8 here
    WideText, // wide text in the file, UTF-8 here
    Int16,
    Int32,
    UInt32,
    Byte,
    Single,
    Double,
    Currency, // fixed point, ten-thousandths
    Date,     // days since 1899-12-30, the fraction being the time of day
    Boolean,
};

// A typed cell value. Texts are UTF-8.
class CellValue {
public:
    CellValue() = default;

    static CellValue FromText(std::string text);
    static CellValue FromWideText(std::string text);
    static CellValue FromInt16(std::int16_t value);
    static CellValue FromInt32(std::int32_t value);
    static CellValue FromUInt32(std::uint32_t value);
    static CellValue FromByte(std::uint8_t value);
    static CellValue FromSingle(float value);
    static CellValue FromDouble(double value);
    static CellValue FromCurrencyUnits(std::int64_t tenThousandths);
    static CellValue FromDate(double days);
    static CellValue FromBoolean(bool value);

    CellType Type() const { return type; }
    bool IsEmpty() const { return type == CellType::Empty; }
    bool IsText() const { return type == CellType::Text || type == CellType::WideText; }
    // Integers, reals, currency and dates: the values a display format applies to.
    bool IsNumber() const;

    // The text of a text value; empty for other kinds.
    const std::string& AsText() const;
    // The numeric value of any number kind (currency in units, dates in days, booleans 0 or 1);
    // 0 for texts and the empty value.
    double AsDouble() const;
    // Integer kinds, booleans and currency units as they are held; 0 for others.
    std::int64_t AsInteger() const;
    // The single value as held (no round trip through double); for other kinds AsDouble narrowed.
    float AsSingle() const;
    bool AsBoolean() const { return AsInteger() != 0; }
    std::int64_t CurrencyUnits() const { return AsInteger(); }

    bool operator==(const CellValue& other) const { return type == other.type && data == other.data; }
    bool operator!=(const CellValue& other) const { return !(*this == other); }

private:
    CellValue(CellType type, std::variant<std::monostate, std::string, std::int64_t, float, double> data)
        : type(type), data(std::move(data)) {}

    CellType type = CellType::Empty;
    std::variant<std::monostate, std::string, std::int64_t, float, double> data;
};
