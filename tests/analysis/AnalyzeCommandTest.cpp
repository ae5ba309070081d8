/*
 * Tests the command-line analysis mode end to end through RunAnalyzeCommand, which takes the
 * arguments, a settings file path and output and error streams, and returns an exit status. Each
 * test gets a fresh random temporary folder for its settings, curve and norm files. Run clears
 * both streams first, so each expectation sees only the latest run. The tests cover recognising
 * the mode, the JSON and text reports of a two-line fixture, and where thresholds come from. They
 * also cover refusals with status 1 or 2, and judging against a norm file, where --check turns the
 * verdict into the exit status.
 */
#include "analysis/AnalyzeCommand.h"
#include "analysis/AnalysisReport.h"
#include "base/Exception.h"
#include "curves/ChartData.h"
#include "curves/CurveFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// TEST_DATA_DIR comes from the build; the fixture holds two lines, Line1 and Line2.
const std::string Fixture = std::string(TEST_DATA_DIR) + "/ReflowTwoLines.Ps";

// Worked by hand from the fixture with liquidus 220: Line1 rises 100 -> 260 -> 180 -> 260 -> 100 in
// steps of 10 s, Line2 150 -> 200, null, 200 -> 240.
const std::string FixtureJson =
    R"({"liquidus_c":220,"soak_low_c":150,"soak_high_c":200,"slope_window_s":10,"lines":[)"
    R"({"name":"Line1","points":5,"peak_c":260,"peak_time_s":10,"time_to_peak_s":10,)"
    R"("time_above_liquidus_s":15,"soak_s":3.125,"max_rise_c_per_s":16,"max_fall_c_per_s":-16},)"
    R"({"name":"Line2","points":4,"peak_c":240,"peak_time_s":40,"time_to_peak_s":40,)"
    R"("time_above_liquidus_s":5,"soak_s":10,"max_rise_c_per_s":5,"max_fall_c_per_s":0}],)"
    R"("peak_difference_c":20})"
    "\n";

class AnalyzeCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh folder of a random name: the standard library has no portable mkdtemp.
        std::random_device random;
        // Two random draws joined make a clash with an existing folder unlikely. If one happens,
        // create_directory returns false and ASSERT_TRUE stops the test before it uses someone
        // else's folder.
        folder =
            fs::temp_directory_path() / ("analyze-" + std::to_string(random()) + std::to_string(random()));
        ASSERT_TRUE(fs::create_directory(folder));
    }
    void TearDown() override { fs::remove_all(folder); }

    // Binary mode writes the CRLF line ends exactly as given.
    void WriteSettings(const std::string& text) { std::ofstream(Settings(), std::ios::binary) << text; }
    std::string Settings() const { return (folder / "thermograph.INI").string(); }

    // Both streams are emptied before each call, so one test can run the command several times and
    // check each run's output alone.
    int Run(const std::vector<std::string>& arguments) {
        out.str("");
        err.str("");
        return RunAnalyzeCommand(arguments, Settings(), out, err);
    }

    fs::path folder;
    std::ostringstream out;
    std::ostringstream err;
};

// The mode is found by --analyze as its own word or as --analyze=FILE, at any position. A word
// that only starts with it, such as --analyzer, does not count.
TEST_F(AnalyzeCommandTest, RecognisesItsMode) {
    EXPECT_TRUE(IsAnalyzeCommand({"--analyze", "a.Ps"}));
    EXPECT_TRUE(IsAnalyzeCommand({"--json", "--analyze=a.Ps"}));
    EXPECT_FALSE(IsAnalyzeCommand({}));
    EXPECT_FALSE(IsAnalyzeCommand({"a.Ps", "--analyzer"}));
}

TEST_F(AnalyzeCommandTest, PrintsTheFixturesAnalysisAsJson) {
    // Only the liquidus is given. The JSON shows the other thresholds at 150, 200 and 10, with no
    // settings file written.
    EXPECT_EQ(Run({"--analyze", Fixture, "--json", "--liquidus", "220"}), 0) << err.str();
    EXPECT_EQ(out.str(), FixtureJson);
    EXPECT_EQ(err.str(), "");
}

TEST_F(AnalyzeCommandTest, TakesTheThresholdsFromTheSettingsFile) {
    // The [Set] section is ignored. SoakHigh and SlopeWindow are missing from [Analysis] and take
    // 200 and 10, which gives the same JSON as the command line did.
    WriteSettings("[Set]\r\nXMax=6\r\n[Analysis]\r\nLiquidus=220\r\nSoakLow=150\r\n");
    EXPECT_EQ(Run({"--json", "--analyze", Fixture}), 0) << err.str();
    EXPECT_EQ(out.str(), FixtureJson);

    // The command line wins over the file.
    WriteSettings("[Analysis]\r\nLiquidus=100\r\nSlopeWindow=40\r\n");
    // Both --key=value and --key value forms are accepted. The file's liquidus of 100 and window
    // of 40 are overridden by 220 and 10.
    EXPECT_EQ(Run({"--analyze=" + Fixture, "--json", "--liquidus=220", "--slope-window", "10"}), 0);
    EXPECT_EQ(out.str(), FixtureJson);
}

TEST_F(AnalyzeCommandTest, PrintsTheFixturesAnalysisAsText) {
    EXPECT_EQ(Run({"--analyze", Fixture, "--liquidus", "220"}), 0) << err.str();
    // One column per line. Temperatures and times have one decimal, slopes two, and point counts
    // none. The last line is Line1's peak minus Line2's, 260 - 240 = 20.
    EXPECT_EQ(out.str(), "Liquidus 220 ℃, soak 150 to 200 ℃, slope window 10 s\n"
                         "                          Line1   Line2\n"
                         "Peak (℃)                  260.0   240.0\n"
                         "Time of peak (s)           10.0    40.0\n"
                         "Time to peak (s)           10.0    40.0\n"
                         "Time above liquidus (s)    15.0     5.0\n"
                         "Soak time (s)               3.1    10.0\n"
                         "Max rise (℃/s)            16.00    5.00\n"
                         "Max fall (℃/s)           -16.00    0.00\n"
                         "Points                        5       4\n"
                         "Peak difference (Line1 - Line2) (℃): 20.0\n");
}

// A line with no point has empty figures (null in JSON).
TEST_F(AnalyzeCommandTest, EmptyFiguresAreNull) {
    // One data row with Line1's cells empty and a Line2 point at 0.0001 days, so Line1 has no
    // point at all. With no peak on Line1, the peak difference is null as well.
    const std::string oneLine = (folder / "one-line.Ps").string();
    std::ofstream(oneLine, std::ios::binary)
        << "Line1(X)\tLine1(Y)\tLine2(X)\tLine2(Y)\r\n\t\t0.0001\t30\r\n";
    EXPECT_EQ(Run({"--analyze", oneLine, "--json"}), 0) << err.str();
    EXPECT_NE(
        out.str().find(R"({"name":"Line1","points":0,"peak_c":null,"peak_time_s":null,"time_to_peak_s":null,)"
                       R"("time_above_liquidus_s":null,"soak_s":null,"max_rise_c_per_s":null,)"
                       R"("max_fall_c_per_s":null})"),
        std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find(R"("peak_difference_c":null})"), std::string::npos);
}

// A file without a single point is refused as the window's Open refuses it.
TEST_F(AnalyzeCommandTest, AFileWithNoCurveDataIsRefusedAsOpenRefusesIt) {
    // An empty file, a header with no row, and text without any tab-separated columns all count as
    // holding no curve data.
    const struct {
        const char* name;
        const char* bytes;
    } cases[] = {
        {"empty.Ps", ""},
        {"header.Ps", "Line1(X)\tLine1(Y)\tLine2(X)\tLine2(Y)\r\n"},
        {"notes.Ps", "a shopping list\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (folder / c.name).string();
        std::ofstream(file, std::ios::binary) << c.bytes;
        // Status 1 with the same "Error Loading Data - " message the window shows. Nothing goes to
        // the output stream.
        EXPECT_EQ(Run({"--analyze", file}), 1);
        EXPECT_EQ(err.str(), "Error Loading Data - " + file + " holds no curve data\n");
        EXPECT_EQ(out.str(), "");
    }
}

// A file that cannot be read says what the window's Open says, on the error stream only.
TEST_F(AnalyzeCommandTest, BadFileGivesTheOpenMessageAndStatus1) {
    // One file has a Y cell that is no number, and one path does not exist.
    const std::string broken = (folder / "broken.Ps").string();
    std::ofstream(broken, std::ios::binary) << "Line1(X)\tLine1(Y)\r\n0.1\twarm\r\n";
    for (const std::string& file : {broken, (folder / "missing.Ps").string()}) {
        std::string openMessage;
        // The expected text is taken from LoadCurveFile itself, so the test follows whatever
        // message opening the file gives.
        try {
            ChartData chart;
            LoadCurveFile(chart, file);
        } catch (const Exception& error) {
            openMessage = error.Message();
        }
        ASSERT_NE(openMessage, "");
        EXPECT_EQ(Run({"--analyze", file}), 1);
        EXPECT_EQ(err.str(), openMessage + "\n");
        EXPECT_EQ(out.str(), "");
    }
}

TEST_F(AnalyzeCommandTest, ArgumentsThatMakeNoSenseGiveUsageAndStatus2) {
    // Equal soak bounds are accepted; only a low bound above the high one is refused.
    EXPECT_EQ(Run({"--analyze", Fixture, "--soak-low", "180", "--soak-high", "180"}), 0)
        << "a band of one temperature is a band";
    // A missing file, a missing or non-numeric value, a zero window, an unknown option, a repeated
    // --analyze, or an inverted soak band each exit with status 2. Each prints the usage text and
    // nothing on the output stream.
    const std::vector<std::vector<std::string>> cases = {
        {"--analyze"},
        {"--analyze", Fixture, "--liquidus"},
        {"--analyze", Fixture, "--liquidus", "hot"},
        {"--analyze", Fixture, "--slope-window", "0"},
        {"--analyze", Fixture, "--colour"},
        {"--analyze", Fixture, "--analyze", Fixture},
        {"--analyze", Fixture, "--soak-low", "200", "--soak-high", "150"},
        // The settings file's band (150 to 200) inverted by one end given on the line.
        {"--analyze", Fixture, "--soak-low", "201"},
    };
    for (const auto& arguments : cases) {
        EXPECT_EQ(Run(arguments), 2) << arguments.back();
        EXPECT_NE(err.str().find("usage: thermograph --analyze FILE.Ps"), std::string::npos);
        EXPECT_EQ(out.str(), "");
    }
}

// Against the fixture with liquidus 220: Line1's peak 260 sits in the middle of 240..280 (0 %), its
// soak of 3.125 s and rise of 16 fail; Line2's peak 240 is at the bound (100 %), and its null point
// leaves it incomplete. The peaks differ by 20, within 25.
const std::string LabNorm =
    "[Norm]\nName=Lab\nLiquidus=220\nPeakMin=240\nPeakMax=280\nSoakMin=5\nRiseMax=10\n"
    "PeakDifferenceMax=25\n";

// Adds a norm file to the command fixture. Each WriteNorm overwrites the same norm.ini in the
// test's folder.
class AnalyzeWithNormTest : public AnalyzeCommandTest {
protected:
    std::string WriteNorm(const std::string& text) {
        const std::string path = (folder / "norm.ini").string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(AnalyzeWithNormTest, JsonGainsTheVerdictTheIndexAndEachLinesChecks) {
    // The settings file's liquidus of 100 loses to the norm's 220, which the JSON shows as
    // liquidus_c 220.
    WriteSettings("[Analysis]\r\nLiquidus=100\r\n");
    EXPECT_EQ(Run({"--analyze", Fixture, "--json", "--norm", WriteNorm(LabNorm)}), 0) << err.str();
    // Checks appear only for figures the norm limits (peak, soak, rise). The overall verdict is
    // "fail" because Line1 fails, and Line2's null point makes it "incomplete" and "gapped".
    EXPECT_EQ(out.str(),
              R"({"norm":"Lab","verdict":"fail","window_index":100,)"
              R"("liquidus_c":220,"soak_low_c":150,"soak_high_c":200,"slope_window_s":10,"lines":[)"
              R"({"name":"Line1","points":5,"peak_c":260,"peak_time_s":10,"time_to_peak_s":10,)"
              R"("time_above_liquidus_s":15,"soak_s":3.125,"max_rise_c_per_s":16,"max_fall_c_per_s":-16,)"
              R"("verdict":"fail","window_index":0,"gapped":false,)"
              R"("checks":{"peak_c":"pass","soak_s":"fail","max_rise_c_per_s":"fail"}},)"
              R"({"name":"Line2","points":4,"peak_c":240,"peak_time_s":40,"time_to_peak_s":40,)"
              R"("time_above_liquidus_s":5,"soak_s":10,"max_rise_c_per_s":5,"max_fall_c_per_s":0,)"
              R"("verdict":"incomplete","window_index":100,"gapped":true,)"
              R"("checks":{"peak_c":"pass","soak_s":"pass","max_rise_c_per_s":"pass"}}],)"
              R"("peak_difference_c":20})"
              "\n");

    // A threshold given on the line wins over the norm's.
    EXPECT_EQ(Run({"--analyze", Fixture, "--json", "--norm", WriteNorm(LabNorm), "--liquidus=217"}), 0);
    EXPECT_NE(out.str().find(R"("liquidus_c":217,)"), std::string::npos) << out.str();
}

TEST_F(AnalyzeWithNormTest, TextNamesTheFailingFigures) {
    EXPECT_EQ(Run({"--analyze", Fixture, "--norm", WriteNorm(LabNorm)}), 0) << err.str();
    // The judgement is printed after the table. The test compares the tail of the output, then
    // checks that it starts right after the peak difference line.
    const std::string judgement = "Norm: Lab\n"
                                  "Line1: fail, window index 0 %, failing: soak_s, max_rise_c_per_s\n"
                                  "  peak_c: pass\n"
                                  "  soak_s: fail\n"
                                  "  max_rise_c_per_s: fail\n"
                                  "Line2: incomplete, window index 100 %, gapped\n"
                                  "  peak_c: pass\n"
                                  "  soak_s: pass\n"
                                  "  max_rise_c_per_s: pass\n"
                                  "Peak difference: pass\n"
                                  "Verdict: FAIL — window index 100 %\n";
    const std::string text = out.str();
    ASSERT_GE(text.size(), judgement.size());
    EXPECT_EQ(text.substr(text.size() - judgement.size()), judgement) << text;
    EXPECT_NE(text.find("Peak difference (Line1 - Line2) (℃): 20.0\nNorm: Lab\n"), std::string::npos);
}

TEST_F(AnalyzeWithNormTest, CheckGivesTheVerdictAsExitStatus) {
    // Line1 rises 200 -> 260 between a point at 0 and one at 10 s in days, and Line2 is empty.
    const std::string smooth = (folder / "smooth.Ps").string();
    std::ofstream(smooth, std::ios::binary) << "Line1(X)\tLine1(Y)\tLine2(X)\tLine2(Y)\r\n"
                                               "0\t200\t\t\r\n0.000115740740740741\t260\t\t\r\n";
    // With --check, pass exits 0, fail 3 and incomplete 4. An incomplete verdict arises from a
    // gapped line or from a 10 s line too short for a 20 s slope window. Without --check, a
    // failing verdict still exits 0.
    const struct {
        const char* Name;
        std::string File;
        std::string Norm;
        bool Check;
        int Status;
    } cases[] = {
        {"pass", smooth, "[Norm]\nPeakMin=240\nPeakMax=280\n", true, 0},
        {"fail", Fixture, LabNorm, true, 3},
        {"incomplete: Line2 is gapped", Fixture, "[Norm]\nPeakMin=200\n", true, 4},
        {"incomplete: no rise over the 20 s window", smooth, "[Norm]\nSlopeWindow=20\nRiseMax=5\n", true, 4},
        {"fail without --check", Fixture, LabNorm, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> arguments = {"--analyze", c.File, "--json", "--norm", WriteNorm(c.Norm)};
        if (c.Check)
            arguments.push_back("--check");
        EXPECT_EQ(Run(arguments), c.Status) << err.str();
        // A verdict is no error: the error stream stays empty even for status 3 or 4.
        EXPECT_EQ(err.str(), "");
        EXPECT_NE(out.str().find("\"verdict\":"), std::string::npos);
    }
}

TEST_F(AnalyzeWithNormTest, ABadNormOrACheckWithoutOneIsRefused) {
    const std::string norm = WriteNorm("[Norm]\nPeakMin=hot\n");
    // A norm that cannot be read exits 1 with the file, the line and the reason. --check without
    // --norm is a usage error with status 2.
    EXPECT_EQ(Run({"--analyze", Fixture, "--norm", norm, "--check"}), 1);
    EXPECT_EQ(err.str(), norm + ", line 2: PeakMin 'hot' is not a number\n");
    EXPECT_EQ(out.str(), "");

    EXPECT_EQ(Run({"--analyze", Fixture, "--check"}), 2);
    EXPECT_NE(err.str().find("--check needs --norm"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
}

} // namespace
