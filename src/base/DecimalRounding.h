#pragma once

#include <array>

// A positive finite double rounded half up to at most 15 significant digits, decided on
// its exact binary value, trailing zeros dropped: value = 0.digits x 10^exponent.
struct RoundedDecimal {
    static constexpr int MaxDigits = 15;
    std::array<char, MaxDigits> digits{};
    int count = 0;
    int exponent = 0;
};

// Quick for almost every value: the 16 leading digits come from one extended-precision
// product, or, out of its reach, from the shortest round-trip digits; only values whose
// 16th digit lies too near a tie to tell take the exact way.
RoundedDecimal RoundHalfUp(double magnitude);

// Always from the exact decimal expansion; the reference the quick way must match.
RoundedDecimal RoundHalfUpExact(double magnitude);
