#pragma once

#include <string>
#include <string_view>

// The order of the table file's sections and lines: blanks and control characters first, then
// punctuation, digits, letters without regard to case, then everything beyond ASCII (UTF-8, by
// code point); a string that is the beginning of a longer one comes first. Strings that differ
// only in the case of letters compare equal. Returns <0, 0 or >0.
int CompareCollated(std::string_view a, std::string_view b);

// CompareCollated as an ordering for sorted containers.
struct CollatedLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return CompareCollated(a, b) < 0; }
};
