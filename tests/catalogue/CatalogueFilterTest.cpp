/*
 * Checks the catalogue filter's helpers: the strict calendar-day format, the next day, the verdict
 * names, and the list of catalogue folders that is stored in and read back from the settings file.
 */
#include "catalogue/CatalogueFilter.h"
#include "catalogue/CatalogueFolders.h"

#include "base/Exception.h"
#include "base/IniFile.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST(CatalogueFilterTest, CalendarDays) {
    // The century cases check the 400-year leap rule: the 2000 day is valid.
    for (const char* day : {"2026-12-13", "2024-02-29", "2000-02-29", "1999-12-31", "2026-01-01"})
        EXPECT_TRUE(IsCalendarDay(day)) << day;
    for (const char* text :
         {"", "2026-12-32", "2026-13-01", "2026-00-10", "2026-04-31", "2023-02-29", "1900-02-29", "2026-1-01",
          "2026/12/13", "2026-12-13T10", " 2026-12-13", "２０２６-12-13"})
        EXPECT_FALSE(IsCalendarDay(text)) << text;
}

TEST(CatalogueFilterTest, TheDayAfter) {
    // The cases cross a month end, a year end and both kinds of February.
    const std::pair<const char*, const char*> cases[] = {
        {"2026-12-13", "2026-12-14"}, {"2026-04-30", "2026-05-01"}, {"2026-12-31", "2027-01-01"},
        {"2024-02-28", "2024-02-29"}, {"2024-02-29", "2024-03-01"}, {"2023-02-28", "2023-03-01"},
    };
    for (const auto& [day, next] : cases)
        EXPECT_EQ(NextCalendarDay(day), next) << day;
}

TEST(CatalogueFilterTest, VerdictNames) {
    EXPECT_EQ(VerdictOfName("pass"), Verdict::Pass);
    EXPECT_EQ(VerdictOfName("fail"), Verdict::Fail);
    EXPECT_EQ(VerdictOfName("incomplete"), Verdict::Incomplete);
    // Only the three exact lowercase names are accepted; any other case, form or synonym gives no
    // verdict.
    for (const char* name : {"", "PASS", "passed", "ok"})
        EXPECT_FALSE(VerdictOfName(name)) << name;
}

class CatalogueFoldersTest : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder = CreateUniqueFolder("folders-");
    // The settings file lives in the test's own folder and does not exist at first, so the first
    // read gives an empty list.
    IniFile settings{(folder / "thermograph.INI").u8string()};
};

TEST_F(CatalogueFoldersTest, TheListReadsBackFromTheSettingsFile) {
    EXPECT_TRUE(ReadCatalogueFolders(settings).empty());
    // The lists include a path with non-ASCII letters and backslashes and one with spaces; the
    // empty list comes last to check that writing it clears the earlier entries.
    const std::vector<std::string> lists[] = {
        {"/srv/runs"},
        {"/srv/runs", "C:\\Läufe\\Linie 2", "/home/anna/runs with spaces"},
        {},
    };
    for (const auto& folders : lists) {
        WriteCatalogueFolders(settings, folders);
        EXPECT_EQ(ReadCatalogueFolders(settings), folders);
    }
}

TEST_F(CatalogueFoldersTest, AFolderThatCouldNotBeReadBackIsRefusedAndNothingWritten) {
    WriteCatalogueFolders(settings, {"/srv/runs"});
    // A "|" or a line break inside a folder name would not read back as one entry, so the whole
    // write is refused and the list stored before stays.
    for (const char* bad : {"/srv/a|b", "/srv/a\nb"}) {
        EXPECT_THROW(WriteCatalogueFolders(settings, {"/srv/other", bad}), EFileError) << bad;
        EXPECT_EQ(ReadCatalogueFolders(settings), std::vector<std::string>{"/srv/runs"});
    }
}

} // namespace
