/*
 * Tests reading and writing the [Analysis] thresholds of a settings file. Each test writes lines
 * under an [Analysis] header into a file in its own fresh folder and reads them back with
 * ReadStoredThresholds. It then compares the values in use and the keys whose text gave no number.
 * The defaults the cases fall back to are Liquidus 217, SoakLow 150, SoakHigh 200 and SlopeWindow
 * 10.
 */
#include "analysis/AnalysisSettings.h"

#include "base/IniFile.h"
#include "base/TextFile.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class AnalysisSettingsTest : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(folder); }

    // Replaces the whole file each time and returns its path, so every case starts from only its
    // own lines under a CRLF header.
    std::string Stored(const std::string& analysisLines) {
        ReplaceFileContents(path, "[Analysis]\r\n" + analysisLines);
        return path;
    }

    // A folder of its own for each test; TearDown deletes it with the settings file inside.
    const fs::path folder = CreateUniqueFolder("thresholds-");
    const std::string path = (folder / "thermograph.INI").string();
};

TEST_F(AnalysisSettingsTest, ThresholdsAreDecimalsAndAnUnreadableTextIsNamed) {
    // Thresholds are listed as Liquidus, SoakLow, SoakHigh, SlopeWindow. 0x0A reads as 10 and 1e2
    // as 100. An empty text and a SlopeWindow of 0 fall back to the default without being
    // reported. A comma decimal, inf and the overflowing 1e999 fall back and are reported.
    const struct {
        const char* stored;
        AnalysisThresholds thresholds;
        std::vector<std::string> unreadable;
    } cases[] = {
        {"Liquidus=217.5\r\n", {217.5, 150, 200, 10}, {}},
        {"SoakLow=1e2\r\nSoakHigh=+199.25\r\n", {217, 100, 199.25, 10}, {}},
        {"Liquidus=0x0A\r\nSlopeWindow=2.5\r\n", {10, 150, 200, 2.5}, {}},
        {"Liquidus=\r\nSlopeWindow=0\r\n", {217, 150, 200, 10}, {}},
        {"Liquidus=abc\r\nSoakLow=150,5\r\nSoakHigh=inf\r\nSlopeWindow=1e999\r\n",
         {217, 150, 200, 10},
         {"Liquidus", "SoakLow", "SoakHigh", "SlopeWindow"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const StoredThresholds stored = ReadStoredThresholds(IniFile(Stored(c.stored)));
        EXPECT_EQ(stored.Thresholds, c.thresholds);
        std::vector<std::string> keys;
        for (const UnreadableThreshold& key : stored.Unreadable)
            keys.push_back(key.Key);
        EXPECT_EQ(keys, c.unreadable);
    }
}

TEST_F(AnalysisSettingsTest, AKeptKeyKeepsItsTextAndTheOthersReadBack) {
    IniFile settings(Stored("Liquidus=abc\r\nSoakLow=150\r\n"));
    const StoredThresholds stored = ReadStoredThresholds(settings);
    ASSERT_EQ(stored.Unreadable.size(), 1u);
    // The message names the file, the section, the key with its text, and the default used
    // instead.
    EXPECT_EQ(UnreadableThresholdsText(path, stored.Unreadable),
              path + ": [Analysis] Liquidus=abc is no number; 217 is used, and the text is kept in the file "
                     "until another value is set.");

    // Liquidus is passed as a key to keep, so its unreadable text stays in the file while the
    // other three are written; 1e20 is written as 1e+20.
    WriteAnalysisThresholds(settings, {221.5, 99.9, 1e20, 7}, {"Liquidus"});
    EXPECT_EQ(ReadWholeFile(path),
              "[Analysis]\r\nLiquidus=abc\r\nSoakLow=99.9\r\nSoakHigh=1e+20\r\nSlopeWindow=7\r\n");
    // Without kept keys the next write replaces "abc", so the reread finds nothing unreadable and
    // the large value survives the round trip.
    WriteAnalysisThresholds(settings, {221.5, 99.9, 1e20, 7});
    const StoredThresholds reread = ReadStoredThresholds(settings);
    EXPECT_EQ(reread.Thresholds, (AnalysisThresholds{221.5, 99.9, 1e20, 7}));
    EXPECT_TRUE(reread.Unreadable.empty());
    EXPECT_EQ(ThresholdOfKey(reread.Thresholds, "SoakHigh"), 1e20);
}

} // namespace
