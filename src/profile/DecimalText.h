#pragma once

#include <charconv>
#include <optional>
#include <string_view>

// Reads a decimal whole number of the table file: an optional "+" or "-" and digits, nothing else.
// Empty when the text is no such number or the number does not fit Integer.
template <typename Integer> std::optional<Integer> ReadDecimal(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    Integer value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}
