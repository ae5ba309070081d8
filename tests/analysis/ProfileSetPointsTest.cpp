/*
 * Checks how one row of a profile grid becomes the corner points of a set-point curve, in seconds
 * and degrees, starting at time zero from a given temperature. The fixture fills a 25-column,
 * two-row grid. Segment writes one segment's rate, level and minutes as text, and Curve turns the
 * result of ProfileSetPoints into pairs that can be compared. Each test writes its segments first
 * and reads the curve after.
 */
#include "analysis/ProfileSetPoints.h"
#include "profile/GridModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A profile table of one row; segment k's rate, level and time lie in columns 3k+1 to 3k+3.
class ProfileSetPointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The 25 columns are column 0 plus three for each of eight segments, so the last segment
        // ends in column 24.
        grid.SetColCount(25);
        grid.SetRowCount(2);
        grid.SetCellFromText(0, 1, "Lead-free");
    }
    void Segment(int segment, const std::string& rate, const std::string& level, const std::string& minutes) {
        grid.SetCellFromText(3 * segment - 2, 1, rate);
        grid.SetCellFromText(3 * segment - 1, 1, level);
        grid.SetCellFromText(3 * segment, 1, minutes);
    }
    std::vector<std::pair<double, double>> Curve(double start = 25) const {
        std::vector<std::pair<double, double>> corners;
        for (const SetPoint& point : ProfileSetPoints(grid, 1, start))
            corners.emplace_back(point.Seconds, point.Temperature);
        return corners;
    }

    GridModel grid;
};

using Corners = std::vector<std::pair<double, double>>;

TEST_F(ProfileSetPointsTest, RampsHoldsStepsAndStopsAtTheEndMark) {
    Segment(1, "2", "125", "1");     // 100 degrees at 2 per minute: 50 minutes, then 1 minute held
    Segment(2, "0", "150", "2");     // a step to 150, held for 2 minutes
    Segment(3, "4", "90", "0");      // down 60 degrees at 4 per minute, not held
    Segment(4, "-0.01", "250", "3"); // the end mark
    Segment(5, "1", "300", "1");
    // A zero rate gives two corners at the same time, a zero hold gives none, and the negative
    // rate ends the curve before segment 5 is read.
    EXPECT_EQ(Curve(), (Corners{{0, 25}, {3000, 125}, {3060, 125}, {3060, 150}, {3180, 150}, {4080, 90}}));
}

TEST_F(ProfileSetPointsTest, StartsAtTheGivenTemperature) {
    Segment(1, "3", "150", "0");
    EXPECT_EQ(Curve(30), (Corners{{0, 30}, {2400, 150}}));
}

TEST_F(ProfileSetPointsTest, EmptyOrNonNumberCellsEndTheProfile) {
    Segment(1, "1", "35", "0");
    Segment(2, "", "50", "1");
    EXPECT_EQ(Curve(), (Corners{{0, 25}, {600, 35}}));
    Segment(2, "1", "hot", "1");
    EXPECT_EQ(Curve(), (Corners{{0, 25}, {600, 35}}));
    Segment(2, "1", "45", "");
    EXPECT_EQ(Curve(), (Corners{{0, 25}, {600, 35}}));
}

TEST_F(ProfileSetPointsTest, EndsAfterTheEighthSegment) {
    for (int segment = 1; segment <= 8; ++segment)
        Segment(segment, "0", std::to_string(100 + segment), "1");
    const auto curve = Curve();
    // Each step with a hold adds two corners to the start's one, so 1 + 2 × 8 = 17, and the last
    // falls at 8 minutes.
    ASSERT_EQ(curve.size(), 17u);
    EXPECT_EQ(curve.back(), (std::pair<double, double>{480, 108}));
}

TEST_F(ProfileSetPointsTest, HeaderRowAndMissingRowsGiveTheStartOnly) {
    Segment(1, "1", "35", "0");
    EXPECT_EQ(ProfileSetPoints(grid, 0, 25).size(), 1u);
    EXPECT_EQ(ProfileSetPoints(grid, 2, 25).size(), 1u);
}

} // namespace
