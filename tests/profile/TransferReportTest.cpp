/*
 * Tests the texts TransferReport builds from the 1-based columns a transfer missed, and from a
 * finished transfer's row, name and segment count.
 */
#include "profile/TransferReport.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

TEST(TransferReport, NamesTheMissingValuesBySegment) {
    // No missing columns give an empty text.
    EXPECT_EQ(DownloadRefusalText({}), "");
    EXPECT_EQ(UploadMissingText({}), "");
    // Columns are grouped by segment in order, whatever order they are given in. Column 1 is
    // segment 1's rate, and columns 8 and 9 are segment 3's level and time.
    EXPECT_EQ(DownloadRefusalText({9, 1, 8}),
              "The meter did not accept 3 of the 24 values: segment 1 (rate), segment 3 (level, time).");
    EXPECT_EQ(UploadMissingText({22, 24}),
              "The meter did not send 2 of the 24 values: segment 8 (rate, time).");
}

TEST(TransferReport, AnUploadWithoutAnyValueIsNoAnswer) {
    std::vector<int> all(24);
    std::iota(all.begin(), all.end(), 1);
    // Only an upload missing all 24 values reads as no answer. A download missing all 24, or an
    // upload missing 23, still gets the counted list.
    EXPECT_EQ(UploadMissingText(all), "The meter did not answer");
    EXPECT_EQ(DownloadRefusalText(all).substr(0, 45), "The meter did not accept 24 of the 24 values:");
    all.pop_back();
    EXPECT_EQ(UploadMissingText(all).substr(0, 43), "The meter did not send 23 of the 24 values:");
}

TEST(TransferReport, SaysWhatATransferThatWentThroughDid) {
    const struct {
        TextPattern text;
        std::string expected;
    } cases[] = {
        {DownloadDoneText("ProfileA", 3, 8), "Profile 'ProfileA' sent to the meter: 8 segments"},
        {DownloadDoneText("Meter Data  ", 2, 1), "Profile 'Meter Data' sent to the meter: 1 segment"},
        {DownloadDoneText("  ", 5, 0), "The profile of row 5 sent to the meter: 0 segments"},
        {UploadDoneText(5), "Read the meter's profile into row 5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text.Filled(), c.expected);
}

} // namespace
