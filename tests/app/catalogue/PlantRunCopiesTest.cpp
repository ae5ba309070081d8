#include "app/catalogue/PlantRunCopies.h"

#include "base/Exception.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>

// A name from the database never leads a copy out of its folder.
TEST(PlantRunCopiesTest, OnlyAPlainFileNameIsWritten) {
    const struct {
        const char* name;
        bool written;
    } cases[] = {
        {"2026-12-13_10-15-00.Ps", true}, {"", false},       {".", false},       {"..", false},
        {"../escape.Ps", false},          {"a/b.Ps", false}, {"a\\b.Ps", false},
    };
    PlantRunCopies copies;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.written) {
            const std::filesystem::path copy =
                std::filesystem::u8path(copies.Write("Line A", c.name, "bytes"));
            EXPECT_EQ(copy.filename().u8string(), c.name);
            EXPECT_EQ(ReadBytes(copy), "bytes");
        } else {
            EXPECT_THROW(copies.Write("Line A", c.name, "bytes"), Exception);
        }
    }
}
