/*
 * Gives each byte a weight, its group times 256 plus the byte with capitals folded to lower case,
 * and compares two strings weight by weight, the shorter first when one begins the other.
 */
#include "profile/TextCollation.h"

#include <algorithm>

namespace {

int Weight(unsigned char c) {
    enum Group { Blank, Punctuation, Digit, Letter, Beyond };
    int group = Punctuation;
    if (c <= ' ')
        group = Blank;
    else if (c >= '0' && c <= '9')
        group = Digit;
    else if (c >= 'a' && c <= 'z')
        group = Letter;
    else if (c >= 'A' && c <= 'Z') {
        group = Letter;
        c = static_cast<unsigned char>(c - 'A' + 'a');
    } else if (c >= 0x80)
        group = Beyond;
    // Example: 'B' is Letter (3) folded to 'b' (98), so 3 * 256 + 98 = 866, the same as 'b'; '5'
    // is Digit (2), 512 + 53 = 565, so it sorts before any letter.
    return group * 256 + c;
}

} // namespace

int CompareCollated(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int difference =
            Weight(static_cast<unsigned char>(a[i])) - Weight(static_cast<unsigned char>(b[i]));
        if (difference != 0)
            return difference;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}
