// The rows of code page 936 where vendors' tables differ (symbols, vertical forms, radicals, the
// user-defined area): the fixtures hold every two-byte code of rows A1 to A9 and FE as the C library's
// GB18030 converter reads them, so every system must read and write them alike. The euro sign is left
// out: it has a rule of its own.

#include "base/Cp936Text.h"
#include "base/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

const std::string cp936 = ReadWholeFile(TEST_DATA_DIR "/Cp936SymbolRows.cp936");
const std::string utf8 = ReadWholeFile(TEST_DATA_DIR "/Cp936SymbolRows.utf8");

// The first line where the two texts differ, for a readable failure.
std::string FirstDifferentLine(const std::string& actual, const std::string& expected) {
    std::size_t start = 0;
    while (start < expected.size()) {
        const std::size_t end = expected.find('\n', start);
        if (actual.compare(start, end - start + 1, expected, start, end - start + 1) != 0)
            return "line " + std::to_string(std::count(expected.begin(), expected.begin() + start, '\n') + 1);
        start = end + 1;
    }
    return actual.size() == expected.size() ? "none" : "the length";
}

TEST(Cp936SymbolRows, ReadAsTheLibraryReadsThem) {
    ASSERT_EQ(cp936.size(), 3808u);
    const std::string read = Cp936ToUtf8(cp936);
    EXPECT_TRUE(read == utf8) << "first difference: " << FirstDifferentLine(read, utf8);
}

TEST(Cp936SymbolRows, WrittenAsTheLibraryWritesThem) {
    const std::string written = Utf8ToCp936(utf8);
    EXPECT_TRUE(written == cp936) << "first difference: " << FirstDifferentLine(written, cp936);
}

} // namespace
