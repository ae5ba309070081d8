/*
 * Checks how a catalogue entry is built for one recorded run. StartOfArchiveName takes the start
 * time from an archive-style file name. BuildCatalogueEntry copies the analysis figures of a
 * loaded chart, and it judges the run and each line when a norm is given. CatalogueRunFile reads
 * the run file, its info file beside it and the norm that the info names from a norms folder. When
 * something cannot be read, the failure goes into the Error or NormError field and the rest of the
 * entry is still filled where possible. The fixture curve file comes from TEST_DATA_DIR.
 */
#include "catalogue/CatalogueEntry.h"

#include "analysis/NormFile.h"
#include "base/Exception.h"
#include "curves/ChartData.h"
#include "curves/CurveFileOpen.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The fixture's lines are given in the comment above TakesTheFiguresOfTheAnalysis; the expected
// figures below are traced from them.
const std::string Fixture = std::string(TEST_DATA_DIR) + "/ReflowTwoLines.Ps";

TEST(CatalogueEntryTest, TheStartOfARunArchiveName) {
    // Only a date and time joined by an underscore qualify, with an optional _N suffix of one or
    // more digits and a ".Ps" extension in exactly that case. The time's dashes become colons
    // after a T. Any other name, including an empty suffix, a letter suffix, a space or a trailing
    // ".info", gives an empty start.
    const std::pair<const char*, const char*> cases[] = {
        {"2026-12-13_17-25-09.Ps", "2026-12-13T17:25:09"},
        {"2026-12-13_17-25-09_2.Ps", "2026-12-13T17:25:09"},
        {"2026-12-13_17-25-09_12.Ps", "2026-12-13T17:25:09"},
        {"2026-12-13_17-25-09.ps", ""},
        {"2026-12-13_17-25-09_.Ps", ""},
        {"2026-12-13_17-25-09_x.Ps", ""},
        {"2026-12-13 17-25-09.Ps", ""},
        {"run.Ps", ""},
        {"2026-12-13_17-25-09.Ps.info", ""},
    };
    for (const auto& [name, start] : cases)
        EXPECT_EQ(StartOfArchiveName(name), start) << name;
}

// The fixture worked by hand with liquidus 220 (as in the analysis' own test): Line1 100 -> 260 ->
// 180 -> 260 -> 100 in steps of 10 s, Line2 150 -> 200, null, 200 -> 240.
TEST(CatalogueEntryTest, TakesTheFiguresOfTheAnalysis) {
    ChartData chart;
    LoadCurveFileAsOpen(chart, Fixture);
    AnalysisThresholds thresholds;
    thresholds.Liquidus = 220;
    RunInfo info;
    info.Board = "SN1";
    // The last argument is the start used when the file name is not an archive name; here the name
    // qualifies, so the name's time wins (compare the "/runs/a.Ps" case below).
    const CatalogueEntry entry = BuildCatalogueEntry("/runs/2026-12-13_17-25-09.Ps", chart, thresholds,
                                                     nullptr, info, "2000-01-01T00:00:00");
    EXPECT_EQ(entry.FileName, "2026-12-13_17-25-09.Ps");
    EXPECT_EQ(entry.Start, "2026-12-13T17:25:09");
    // The fixture's points run from 0 s to 40 s in steps of 10 s, so the run lasts 40 s.
    EXPECT_NEAR(entry.DurationSeconds, 40, 1e-9);
    EXPECT_EQ(entry.Info, info);
    EXPECT_EQ(entry.Thresholds, thresholds);
    // With no norm there is neither an overall verdict nor a window index.
    EXPECT_FALSE(entry.OverallVerdict || entry.WindowIndex);
    ASSERT_EQ(entry.Lines.size(), 2u);
    EXPECT_EQ(entry.Lines[0].Name, "Line1");
    EXPECT_EQ(entry.Lines[0].Points, 5);
    EXPECT_EQ(entry.Lines[1].Points, 5);
    // Line2 has five rows, but its null row is not counted among the analysed points, so 5 becomes
    // 4.
    EXPECT_EQ(entry.Lines[1].Figures.Points, 4);
    EXPECT_EQ(entry.Lines[0].Figures.Peak, 260);
    // Linear crossings of 220 at 7.5, 15, 25 and 32.5 s give two spells above liquidus of 7.5 s
    // each, 15 s in all.
    EXPECT_EQ(entry.Lines[0].Figures.TimeAboveLiquidus, 15);
    EXPECT_EQ(entry.Lines[1].Figures.Peak, 240);
    // Line2's highest value, 240, is its last point, at 40 s.
    EXPECT_EQ(entry.Lines[1].Figures.PeakTime, 40);
    EXPECT_FALSE(entry.Lines[0].LineVerdict);
}

TEST(CatalogueEntryTest, ANormJudgesTheRunAndEachLine) {
    ChartData chart;
    LoadCurveFileAsOpen(chart, Fixture);
    struct Case {
        FigureLimits Peak;
        Verdict Overall;
        Verdict Line1;
        Verdict Line2;
    };
    const Case cases[] = {
        // Line2 has a null point between its first and last: within the limits, it is incomplete.
        {{230.0, 270.0}, Verdict::Incomplete, Verdict::Pass, Verdict::Incomplete},
        {{250.0, 270.0}, Verdict::Fail, Verdict::Pass, Verdict::Fail},
    };
    for (const Case& c : cases) {
        ProcessNorm norm;
        norm.LimitsOf(LimitedFigure::Peak) = c.Peak;
        const CatalogueEntry entry =
            BuildCatalogueEntry("/runs/a.Ps", chart, {}, &norm, {}, "2026-01-02T03:04:05");
        EXPECT_EQ(entry.Start, "2026-01-02T03:04:05");
        EXPECT_EQ(entry.OverallVerdict, c.Overall);
        EXPECT_EQ(entry.Lines[0].LineVerdict, c.Line1);
        EXPECT_EQ(entry.Lines[1].LineVerdict, c.Line2);
        // A norm gives both the run and each line a window index.
        ASSERT_TRUE(entry.WindowIndex && entry.Lines[0].WindowIndex);
        // Line1's peak 260 in 230..270 lies 50 % of the half range above the middle.
        EXPECT_NEAR(*entry.Lines[0].WindowIndex,
                    (260 - (c.Peak.Min.value() + *c.Peak.Max) / 2) / ((*c.Peak.Max - *c.Peak.Min) / 2) * 100,
                    1e-9);
    }
}

class CatalogueRunFileTest : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(folder); }

    std::string Path(const std::string& name) const { return (folder / name).u8string(); }

    fs::path folder = CreateUniqueFolder("catalogue-entry-");
};

TEST_F(CatalogueRunFileTest, ReadsTheFileItsInfoAndTheInfosNorm) {
    // The run file gets an archive-style name, and the info file written beside it names the norm
    // file inside the norms folder.
    const std::string run = Path("2026-12-13_08-00-00.Ps");
    fs::copy_file(Fixture, run);
    fs::create_directory(folder / "norms");
    ProcessNorm norm;
    norm.Name = "Narrow";
    norm.Liquidus = 220;
    norm.LimitsOf(LimitedFigure::Peak) = {250.0, 270.0};
    WriteNormFile(Path("norms/narrow.ini"), norm);
    RunInfo info;
    info.Operator = "Anna";
    info.Norm = "narrow.ini";
    WriteRunInfo(run, info);

    // The thresholds passed are empty; the liquidus of 220 checked below comes from the norm the
    // info names.
    const CatalogueEntry entry = CatalogueRunFile(run, {}, Path("norms"));
    EXPECT_EQ(entry.Error, "");
    EXPECT_EQ(entry.NormError, "");
    EXPECT_EQ(entry.Info, info);
    EXPECT_EQ(entry.Thresholds.Liquidus, 220);
    EXPECT_EQ(entry.Lines[0].Figures.TimeAboveLiquidus, 15);
    // Fail, because the norm's 250..270 peak range rejects Line2's peak of 240.
    EXPECT_EQ(entry.OverallVerdict, Verdict::Fail);
    EXPECT_EQ(entry.RunStamp, StampOfFile(run));
    EXPECT_EQ(entry.InfoStamp, StampOfFile(RunInfoPath(run)));
    // The stamps are taken from the run file and from its info file, so a later change to either
    // one can be noticed.
    EXPECT_NE(entry.RunStamp.Size, 0);
}

TEST_F(CatalogueRunFileTest, AFileThatCannotBeReadGivesItsErrorAndKeepsItsInfo) {
    struct Case {
        const char* Name;
        std::string Bytes;
    };
    // The three contents are an empty file, binary bytes and a value column that is not a number.
    const Case cases[] = {
        {"2026-12-13_08-00-01.Ps", ""},
        {"2026-12-13_08-00-02.Ps", std::string("\x00\x01\x02 binary", 10)},
        {"2026-12-13_08-00-03.Ps", "Line1(X)\tLine1(Y)\r\n0\tabc\r\n"},
    };
    for (const Case& c : cases) {
        const std::string run = Path(c.Name);
        std::ofstream(run, std::ios::binary) << c.Bytes;
        RunInfo info;
        info.Board = "kept";
        WriteRunInfo(run, info);
        const CatalogueEntry entry = CatalogueRunFile(run, {}, Path("norms"));
        // The error names the run's path, while the info, the start taken from the name and the
        // path are still filled in, and the run file is left in place.
        EXPECT_NE(entry.Error.find(run), std::string::npos) << c.Name << ": " << entry.Error;
        EXPECT_EQ(entry.Info.Board, "kept") << c.Name;
        EXPECT_EQ(entry.Start, StartOfArchiveName(c.Name));
        EXPECT_EQ(entry.Path, run);
        EXPECT_TRUE(fs::exists(run));
    }
}

TEST_F(CatalogueRunFileTest, ANormThatCannotBeReadLeavesTheRunUnjudged) {
    const std::string run = Path("other name.Ps");
    fs::copy_file(Fixture, run);
    RunInfo info;
    info.Norm = "gone.ini";
    WriteRunInfo(run, info);
    // The norms folder is never created, so the norm named in the info cannot be found.
    const CatalogueEntry entry = CatalogueRunFile(run, {}, Path("norms"));
    EXPECT_EQ(entry.Error, "");
    EXPECT_NE(entry.NormError.find("gone.ini"), std::string::npos) << entry.NormError;
    // Without a norm the run gets no verdict, but its figures are still computed.
    EXPECT_FALSE(entry.OverallVerdict);
    EXPECT_EQ(entry.Lines[0].Figures.Peak, 260);
    // Not an archive's name: the start is the file's time.
    EXPECT_EQ(entry.Start, LocalModificationTime(run));
    // 19 characters is the length of a date and time written as YYYY-MM-DDTHH:MM:SS.
    EXPECT_EQ(entry.Start.size(), 19u);
}

TEST_F(CatalogueRunFileTest, AnInfoThatCannotBeReadIsListedAsTheRunsError) {
    const std::string run = Path("2026-12-13_08-00-04.Ps");
    fs::copy_file(Fixture, run);
    // A folder where the info file belongs cannot be read as the info, so this fails while the run
    // file itself still loads.
    fs::create_directory(RunInfoPath(run));
    const CatalogueEntry entry = CatalogueRunFile(run, {}, Path("norms"));
    EXPECT_NE(entry.Error.find(RunInfoPath(run)), std::string::npos) << entry.Error;
    EXPECT_EQ(entry.Lines.size(), 2u);
}

} // namespace
