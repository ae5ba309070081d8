/*
 * Tests the mapping between table columns and profile segments. Column 0 is the line name, and
 * each segment takes three columns in the order rate, level, time. ColumnOf is checked against
 * SegmentOfColumn and ValueKindOfColumn as its inverse, and SegmentColumnName against each
 * column's header.
 */
#include "profile/ProfileColumns.h"

#include <gtest/gtest.h>

namespace {

// The value kinds in their column order within one segment.
constexpr SegmentValueKind Kinds[] = {SegmentValueKind::Rate, SegmentValueKind::Level,
                                      SegmentValueKind::Time};

// Segment by segment, rate, level, time: the 24 columns after the line name, each once.
TEST(ProfileColumns, SegmentsAndKindsFillColumnsOneToTwentyFourInOrder) {
    int expectedColumn = 1;
    for (int segment = 1; segment <= SegmentCount; ++segment) {
        for (const SegmentValueKind kind : Kinds) {
            // Segment s and kind index k (0 to 2) map to column 3*(s-1)+k+1, so the level of
            // segment 3 is 3*2+1+1 = 8.
            const int column = ColumnOf(segment, kind);
            EXPECT_EQ(column, expectedColumn) << "segment " << segment << " kind " << static_cast<int>(kind);
            EXPECT_EQ(SegmentOfColumn(column), segment) << column;
            EXPECT_EQ(ValueKindOfColumn(column), kind) << column;
            ++expectedColumn;
        }
    }
    // The segment columns number SegmentCount times 3, and this equals TransferStepCount.
    EXPECT_EQ(expectedColumn - 1, TransferStepCount);
    EXPECT_EQ(TransferStepCount, 24);
}

TEST(ProfileColumns, KnownColumnsOfTheTable) {
    struct Case {
        int column;
        int segment;
        SegmentValueKind kind;
        const char* name;
    };
    const Case cases[] = {
        {1, 1, SegmentValueKind::Rate, "Rap-r1"},
        {2, 1, SegmentValueKind::Level, "Tem-l1"},
        {3, 1, SegmentValueKind::Time, "Tim-d1"},
        {8, 3, SegmentValueKind::Level, "Tem-l3"},
        {13, 5, SegmentValueKind::Rate, "Rap-r5"},
        {22, 8, SegmentValueKind::Rate, "Rap-r8"},
        {24, 8, SegmentValueKind::Time, "Tim-d8"},
        // A wider table's extra columns follow the same pattern (their formats do).
        {25, 9, SegmentValueKind::Rate, "Rap-r9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(SegmentOfColumn(c.column), c.segment);
        EXPECT_EQ(ValueKindOfColumn(c.column), c.kind);
        EXPECT_EQ(ColumnOf(c.segment, c.kind), c.column);
        EXPECT_EQ(SegmentColumnName(c.column), c.name);
    }
    // Segment 2 occupies columns 4 to 6.
    EXPECT_EQ(RateColumn(2), 4);
    EXPECT_EQ(LevelColumn(2), 5);
    EXPECT_EQ(TimeColumn(2), 6);
}

} // namespace
