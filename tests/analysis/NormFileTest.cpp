/*
 * Tests norm files, which ParseNormText turns into a ProcessNorm holding a name, optional
 * thresholds, optional minimum and maximum limits for each figure, and a peak difference maximum.
 * ReadNormFile and WriteNormFile take the same format through a file on disk, and NormFileText
 * builds a whole file from a norm. Bad input raises ENormFileError with the file, usually a line
 * number, and a reason. ApplyNormThresholds lays the norm's thresholds over given ones. The
 * built-in presets are checked to parse and to document the source of each value.
 */
#include "analysis/NormFile.h"
#include "analysis/NormPresets.h"
#include "base/TextFile.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

namespace {

// The example of the format's description, with CRLF line ends and a decimal liquidus.
const std::string Example = "[Norm]\r\n"
                            "Name=SAC305 standard\r\n"
                            "Liquidus=217.5\r\n"
                            "SoakLow=150\r\n"
                            "SoakHigh=200\r\n"
                            "SlopeWindow=10\r\n"
                            "PeakMin=235\r\n"
                            "PeakMax=250\r\n"
                            "TimeAboveLiquidusMin=45\r\n"
                            "TimeAboveLiquidusMax=90\r\n"
                            "SoakMin=60\r\n"
                            "SoakMax=120\r\n"
                            "TimeToPeakMin=\r\n"
                            "TimeToPeakMax=300\r\n"
                            "RiseMin=\r\n"
                            "RiseMax=3\r\n"
                            "FallMin=-6\r\n"
                            "FallMax=\r\n"
                            "PeakDifferenceMax=10\r\n";

// A key with an empty value, such as TimeToPeakMin=, leaves that bound unset, shown as none.
TEST(NormFileTest, ReadsEveryKeyOfTheExample) {
    const ProcessNorm norm = ParseNormText(Example, "sac.ini");
    EXPECT_EQ(norm.Name, "SAC305 standard");
    EXPECT_EQ(norm.Liquidus, 217.5);
    EXPECT_EQ(norm.SoakLow, 150);
    EXPECT_EQ(norm.SoakHigh, 200);
    EXPECT_EQ(norm.SlopeWindow, 10);
    const std::optional<double> none;
    EXPECT_EQ(norm.LimitsOf(LimitedFigure::Peak), (FigureLimits{235, 250}));
    EXPECT_EQ(norm.LimitsOf(LimitedFigure::TimeAboveLiquidus), (FigureLimits{45, 90}));
    EXPECT_EQ(norm.LimitsOf(LimitedFigure::Soak), (FigureLimits{60, 120}));
    EXPECT_EQ(norm.LimitsOf(LimitedFigure::TimeToPeak), (FigureLimits{none, 300}));
    EXPECT_EQ(norm.LimitsOf(LimitedFigure::Rise), (FigureLimits{none, 3}));
    EXPECT_EQ(norm.LimitsOf(LimitedFigure::Fall), (FigureLimits{-6, none}));
    EXPECT_EQ(norm.PeakDifferenceMax, 10);
}

// Missing keys set nothing: the thresholds it lacks stay those it is applied to.
TEST(NormFileTest, MissingKeysSetNothing) {
    // Comment lines and keys in other sections are skipped, so [Other]'s PeakMin=1 is ignored. The
    // section and key names match regardless of case, and spaces around the value are trimmed. The
    // name is the path's file name without folder or extension.
    const ProcessNorm norm =
        ParseNormText("; only a peak\n[Other]\nPeakMin=1\n[norm]\npeakmax = 250 \n", "/norms/lead free.ini");
    EXPECT_EQ(norm.Name, "lead free") << "the file's name stands in for a missing Name";
    EXPECT_EQ(norm.LimitsOf(LimitedFigure::Peak), (FigureLimits{std::nullopt, 250}));
    EXPECT_FALSE(norm.PeakDifferenceMax);
    // A norm without thresholds leaves the given ones as they are. The example's four thresholds
    // replace all of them.
    const AnalysisThresholds applied = ApplyNormThresholds({183, 100, 150, 20}, norm);
    EXPECT_EQ(applied, (AnalysisThresholds{183, 100, 150, 20}));
    EXPECT_EQ(ApplyNormThresholds({183, 100, 150, 20}, ParseNormText(Example, "x")),
              (AnalysisThresholds{217.5, 150, 200, 10}));
}

TEST(NormFileTest, BadFilesAreRefusedWithFileLineAndReason) {
    const std::pair<std::string, std::string> cases[] = {
        {"[Norm]\nPeakMin=hot\n", "bad.ini, line 2: PeakMin 'hot' is not a number"},
        {"[Norm]\nPeakMin=235,5\n", "bad.ini, line 2: PeakMin '235,5' is not a number"},
        {"[Norm]\nRiseMax=inf\n", "bad.ini, line 2: RiseMax 'inf' is not a number"},
        {"[Norm]\nPeakMax=250\n\nPeakMin=250\n", "bad.ini, line 4: PeakMin 250 is not below PeakMax 250"},
        {"[Norm]\nFallMin=-2\nFallMax=-6\n", "bad.ini, line 3: FallMin -2 is not below FallMax -6"},
        {"[Norm]\nPeakMx=250\n", "bad.ini, line 2: unknown key 'PeakMx'"},
        {"[Norm]\nPeakMax 250\n", "bad.ini, line 2: 'PeakMax 250' is no Key=Value line"},
        {"[Norm]\nSlopeWindow=0\n", "bad.ini, line 2: SlopeWindow must be above 0 seconds"},
        {"[Norm]\nSoakHigh=150\nSoakLow=151\n", "bad.ini, line 3: SoakLow is above SoakHigh"},
        {"Name=x\nPeakMax=250\n", "bad.ini: no [Norm] section"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            ParseNormText(text, "bad.ini");
            ADD_FAILURE() << "accepted";
        } catch (const ENormFileError& error) {
            EXPECT_EQ(error.Message(), message);
        }
    }
}

// Reading a missing file fails with a message that contains its full path.
TEST(NormFileTest, AFileThatCannotBeReadNamesItsPath) {
    const std::filesystem::path folder = CreateUniqueFolder("norm-");
    const std::string missing = (folder / "missing.ini").string();
    try {
        ReadNormFile(missing);
        ADD_FAILURE() << "read a missing file";
    } catch (const ENormFileError& error) {
        EXPECT_NE(error.Message().find(missing), std::string::npos) << error.Message();
    }
    std::filesystem::remove_all(folder);
}

// The editor's save: new values on the keys' lines, comments and other sections kept, keys the file
// lacked added to its section.
TEST(NormFileTest, WritingKeepsCommentsAndAddsMissingKeys) {
    const std::filesystem::path folder = CreateUniqueFolder("norm-");
    const std::string path = (folder / "mine.ini").string();
    ReplaceFileContents(path,
                        "; my paste\r\n[Norm]\r\nName=Mine\r\n; from the datasheet\r\nPeakMax=250\r\n\r\n"
                        "[Notes]\r\nkept=yes\r\n");
    ProcessNorm norm = ReadNormFile(path);
    norm.LimitsOf(LimitedFigure::Peak) = {240, 245.5};
    norm.PeakDifferenceMax = 8;
    WriteNormFile(path, norm);

    const std::string text = ReadWholeFile(path);
    // rfind(..., 0) == 0 is a prefix test. Kept lines keep their CRLF, while each added key,
    // Liquidus= first, ends with LF only and has an empty value when unset.
    EXPECT_EQ(text.rfind("; my paste\r\n[Norm]\r\nName=Mine\r\n; from the datasheet\r\nPeakMax=245.5\r\n"
                         "Liquidus=\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("PeakMin=240\nTimeAboveLiquidusMin=\n"), std::string::npos) << text;
    // Added keys go before the blank line that ends the section, so [Notes] stays untouched after
    // it.
    EXPECT_NE(text.find("PeakDifferenceMax=8\n\r\n[Notes]\r\nkept=yes\r\n"), std::string::npos) << text;
    const ProcessNorm back = ReadNormFile(path);
    EXPECT_EQ(back.Name, "Mine");
    EXPECT_EQ(back.LimitsOf(LimitedFigure::Peak), (FigureLimits{240, 245.5}));
    EXPECT_EQ(back.PeakDifferenceMax, 8);
    // Liquidus was written with an empty value and so reads back unset.
    EXPECT_FALSE(back.Liquidus);
    std::filesystem::remove_all(folder);
}

TEST(NormFileTest, AFreshFileReadsBackAsWritten) {
    ProcessNorm norm = ParseNormText(Example, "x");
    norm.Name = "Copy";
    // A file built from scratch by NormFileText parses back to the same name, liquidus, every
    // figure's limits and peak difference maximum.
    const ProcessNorm back = ParseNormText(NormFileText(norm), "y");
    EXPECT_EQ(back.Name, "Copy");
    EXPECT_EQ(back.Liquidus, 217.5);
    for (int figure = 0; figure < LimitedFigureCount; ++figure)
        EXPECT_EQ(back.Limits[figure], norm.Limits[figure]) << figure;
    EXPECT_EQ(back.PeakDifferenceMax, 10);
}

// Every preset loads, and each key it sets carries, right above it, a comment naming where its
// value comes from: a paste datasheet, J-STD-020, or a choice of ours explained.
TEST(NormPresetsTest, LoadAndNameTheSourceOfEachFigure) {
    const std::string names[] = {"SAC305 standard", "Sn63Pb37 standard", "SnBi58 low temperature"};
    ASSERT_EQ(NormPresets().size(), 3u);
    // The line right above a valued key must be a ';' comment that names a datasheet, J-STD-020 or
    // "chosen here".
    const std::regex source("^;.*(datasheet|J-STD-020|chosen here)");
    for (std::size_t index = 0; index < NormPresets().size(); ++index) {
        const NormPreset& preset = NormPresets()[index];
        SCOPED_TRACE(preset.FileName);
        const ProcessNorm norm = ParseNormText(preset.Text, preset.FileName);
        EXPECT_EQ(norm.Name, names[index]);
        // Every preset sets a liquidus, a peak difference maximum and at least one bound for each
        // figure.
        EXPECT_TRUE(norm.Liquidus && norm.PeakDifferenceMax);
        for (int figure = 0; figure < LimitedFigureCount; ++figure)
            EXPECT_TRUE(norm.Limits[figure].Min || norm.Limits[figure].Max) << figure;

        std::istringstream lines(preset.Text);
        std::string line;
        std::string previous;
        int valued = 0;
        while (std::getline(lines, line)) {
            const auto equals = line.find('=');
            // Counts lines with a non-empty value other than Name. Each preset must have exactly
            // 14 of them, each with its source comment above it.
            if (equals != std::string::npos && line.rfind("Name=", 0) != 0 && equals + 1 < line.size()) {
                ++valued;
                EXPECT_TRUE(std::regex_search(previous, source)) << line << " after " << previous;
            }
            previous = line;
        }
        EXPECT_EQ(valued, 14);
    }
}

} // namespace
