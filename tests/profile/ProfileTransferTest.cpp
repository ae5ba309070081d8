/*
 * Tests ProfileTransfer, which turns one laid-out grid row into the 24 steps of a meter download
 * and turns polled meter values back into cells. An upload polls rate, level and time for segments
 * 1 to 8 in column order. A download reads each cell of the row into a step's Data text, and
 * MeterFrames then formats that text into the characters of a frame. The tests check four things.
 * Data must equal the grid's display text under the layout's formats. Cells the meter cannot take
 * must raise EConvertError or ERangeError that name the cell and row. Later display formats must
 * not change what is sent. DownloadDifferences must list every cell sent otherwise than shown.
 */
#include "profile/ProfileTransfer.h"

#include "base/Exception.h"
#include "meter/MeterFrames.h"
#include "profile/ProfileLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Short names that keep the case tables readable.
constexpr SegmentValueKind Rate = SegmentValueKind::Rate;
constexpr SegmentValueKind Level = SegmentValueKind::Level;
constexpr SegmentValueKind Time = SegmentValueKind::Time;

// The data characters that the segment write of the kind sends for the text.
std::string FrameData(SegmentValueKind kind, const std::string& text) {
    // Rates have a frame format of their own; levels and times share FormatLevelTimeData.
    return kind == Rate ? MeterFrames::FormatRateData(text) : MeterFrames::FormatLevelTimeData(text);
}

struct Failure {
    std::string kind;
    std::string message;
};

// Reports which exception the action raised and its message, or "nothing". EConvertError and
// ERangeError are caught before Exception, so the kind recorded is the most specific one.
Failure FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EConvertError& error) {
        return {"EConvertError", error.Message()};
    } catch (const ERangeError& error) {
        return {"ERangeError", error.Message()};
    } catch (const Exception& error) {
        return {"Exception", error.Message()};
    }
    return {"nothing", ""};
}

// A laid-out table whose row 1 holds one cell and is otherwise empty.
GridModel TableWith(int column, const CellValue& cell, int row = 1) {
    GridModel grid;
    ApplyProfileLayout(grid);
    grid.SetCell(column, row, cell);
    return grid;
}

TEST(ProfileTransfer, UploadPollsEachSegmentsRateLevelAndTimeInColumnOrder) {
    const std::vector<TransferStep> steps = UploadSteps();
    // Eight segments of three values give 24 steps, with step i in column i+1 for segment i/3+1.
    // For example, step 12 is column 13, which holds segment 5's rate.
    ASSERT_EQ(steps.size(), 24u);
    const SegmentValueKind kinds[] = {Rate, Level, Time};
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].Column, i + 1);
        EXPECT_EQ(steps[i].Segment, i / 3 + 1);
        EXPECT_EQ(steps[i].Kind, kinds[i % 3]);
        EXPECT_EQ(steps[i].Data, "");
        EXPECT_EQ(steps[i].Direction, TransferDirection::FromMeter);
    }
    EXPECT_EQ(steps[12].Segment, 5);
    EXPECT_EQ(steps[23].Segment, 8);
}

TEST(ProfileTransfer, APolledValueBecomesARateSingleOrAnUnsignedInteger) {
    struct Case {
        SegmentValueKind kind;
        std::int32_t value;
        CellValue cell;
    };
    // Rates arrive as hundredths and are stored as singles (150 → 1.5, -1 → -0.01). Levels and
    // times become unsigned, so -1 wraps to 4294967295.
    const Case cases[] = {
        {Rate, 150, CellValue::FromSingle(1.5f)},        {Rate, -1, CellValue::FromSingle(-0.01f)},
        {Rate, 9999, CellValue::FromSingle(99.99f)},     {Rate, 0, CellValue::FromSingle(0.0f)},
        {Level, 2500, CellValue::FromUInt32(2500)},      {Time, 1, CellValue::FromUInt32(1)},
        {Level, -1, CellValue::FromUInt32(4294967295u)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CellFromMeter(c.kind, c.value), c.cell);
    }
}

// Each cell's text, what the segment write then sends, and that the grid's display text under
// the layout's formats (the text sent so far) is the same text.
TEST(ProfileTransfer, ACellGoesOutAsTheLaidOutTableShowsIt) {
    struct Case {
        int column;
        CellValue cell;
        const char* data;
        const char* frame;
    };
    // Rates are given two decimals ("1.5" → "1.50", 15000 currency units → "1.50") and whole
    // levels and times are rounded ("245.5" → "246", -0.4 → "0"). Text is sent as typed. In a
    // frame, a rate is padded to five characters ("1.50" → "01.50"), capped at 99.99, and taken to
    // the end mark -0.01 when below zero. Longer rate text is cut ("12.345" → "12.34"). A level or
    // time is padded or cut to four characters ("150" → "0150", "12345" → "1234").
    const Case cases[] = {
        {1, CellValue{}, "", "-0.01"}, // the end mark
        {1, CellValue::FromDouble(1.5), "1.50", "01.50"},
        {1, CellValue::FromSingle(1.5f), "1.50", "01.50"},
        {1, CellValue::FromSingle(0.35f), "0.35", "00.35"}, // held as 0.3499999940...
        {1, CellValue::FromDouble(1.005), "1.01", "01.01"}, // half away from zero on 15 digits
        {1, CellValue::FromDouble(12.345), "12.35", "12.35"},
        {1, CellValue::FromDouble(150), "150.00", "99.99"},
        {1, CellValue::FromDouble(99.996), "100.00", "99.99"},
        {1, CellValue::FromDouble(-2), "-2.00", "-0.01"},
        {1, CellValue::FromDouble(-0.001), "0.00", "00.00"},
        {1, CellValue::FromDouble(-0.006), "-0.01", "-0.01"},
        {1, CellValue::FromInt32(5), "5.00", "05.00"},
        {1, CellValue::FromInt16(-3), "-3.00", "-0.01"},
        {1, CellValue::FromByte(7), "7.00", "07.00"},
        {1, CellValue::FromCurrencyUnits(15000), "1.50", "01.50"},
        {1, CellValue::FromUInt32(12345), "12345", "99.99"},
        {1, CellValue::FromText("12.345"), "12.345", "12.34"},
        {1, CellValue::FromText("1.50"), "1.50", "01.50"},
        {4, CellValue::FromWideText("-0.01"), "-0.01", "-0.01"},
        {2, CellValue{}, "", "0000"},
        {2, CellValue::FromUInt32(150), "150", "0150"},
        {2, CellValue::FromDouble(245.5), "246", "0246"},
        {2, CellValue::FromDouble(2.5), "3", "0003"},
        {2, CellValue::FromText("2.5"), "2.5", "02.5"},
        {2, CellValue::FromSingle(60.0f), "60", "0060"},
        {2, CellValue::FromDouble(-0.4), "0", "0000"},
        {2, CellValue::FromInt32(12345), "12345", "1234"},
        {3, CellValue::FromUInt32(1), "1", "0001"},
        {24, CellValue::FromDouble(10), "10", "0010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << ", " << c.data);
        const GridModel grid = TableWith(c.column, c.cell);
        const std::vector<TransferStep> steps = DownloadSteps(grid, 1);
        ASSERT_EQ(steps.size(), 24u);
        // Steps come in column order, so column c's step sits at index c-1.
        const TransferStep& step = steps[c.column - 1];
        EXPECT_EQ(step.Column, c.column);
        EXPECT_EQ(step.Data, c.data);
        EXPECT_EQ(FrameData(step.Kind, step.Data), c.frame);
        // Data must equal what the grid shows, so the operator sees the text that is sent.
        EXPECT_EQ(grid.DisplayText(c.column, 1), c.data);
    }
}

// The error the segment write would raise, raised before anything goes out, naming the cell; the
// grid's display text under the layout's formats fails the same way.
TEST(ProfileTransfer, ACellTheMeterCannotTakeStopsTheDownloadNamingTheCell) {
    struct Case {
        int column;
        CellValue cell;
        const char* kind;
        const char* cellName;
        const char* message;
    };
    // A NaN or infinite cell shows as "NAN" or "INF", and neither parses as a number.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Rate text shorter than four characters is refused rather than padded ("1.5", "5", "0").
    // Levels and times refuse any negative, "-0" included. The cell name follows the column, e.g.
    // column 13 is Rap-r5, segment 5's rate.
    const Case cases[] = {
        {13, CellValue::FromText("abc"), "EConvertError",
         "Rap-r5 in row 2: ", "'abc' is not a valid floating point value"},
        {22, CellValue::FromText("0"), "ERangeError",
         "Rap-r8 in row 2: ", "'0' is too short for the five characters of a ramp rate"},
        {1, CellValue::FromText("1.5"), "ERangeError",
         "Rap-r1 in row 2: ", "'1.5' is too short for the five characters of a ramp rate"},
        {1, CellValue::FromUInt32(5), "ERangeError",
         "Rap-r1 in row 2: ", "'5' is too short for the five characters of a ramp rate"},
        {1, CellValue::FromBoolean(true), "EConvertError",
         "Rap-r1 in row 2: ", "'True' is not a valid floating point value"},
        {1, CellValue::FromDouble(nan), "EConvertError",
         "Rap-r1 in row 2: ", "'NAN' is not a valid floating point value"},
        {24, CellValue::FromText("9x"), "EConvertError",
         "Tim-d8 in row 2: ", "'9x' is not a valid floating point value"},
        {2, CellValue::FromDouble(-1), "ERangeError",
         "Tem-l1 in row 2: ", "'-1' is negative; a level or time must be 0 or more"},
        {3, CellValue::FromText("-0"), "ERangeError",
         "Tim-d1 in row 2: ", "'-0' is negative; a level or time must be 0 or more"},
        {5, CellValue::FromDouble(infinity), "EConvertError",
         "Tem-l2 in row 2: ", "'INF' is not a valid floating point value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << ", " << c.message);
        const GridModel grid = TableWith(c.column, c.cell, 2);
        // Row 2 must be passed so the failing cell is actually read.
        const Failure failure = FailureOf([&] { DownloadSteps(grid, 2); });
        EXPECT_EQ(failure.kind, c.kind);
        EXPECT_EQ(failure.message, std::string(c.cellName) + c.message);
        const Failure shownTextFailure =
            FailureOf([&] { FrameData(ValueKindOfColumn(c.column), grid.DisplayText(c.column, 2)); });
        EXPECT_EQ(shownTextFailure.kind, c.kind);
        EXPECT_EQ(shownTextFailure.message, c.message);
    }
}

TEST(ProfileTransfer, ARowOutsideTheTableIsNamed) {
    GridModel grid;
    ApplyProfileLayout(grid);
    // Row 5 is past the layout's rows, and the first cell read, Rap-r1, raises.
    const Failure failure = FailureOf([&] { DownloadSteps(grid, 5); });
    EXPECT_EQ(failure.kind, "ERangeError");
    EXPECT_EQ(failure.message, "Rap-r1 in row 5: Grid index out of range");
}

// The display formats only show the table: another one, of the column or of the cell, changes
// what the grid shows but not what the meter receives.
TEST(ProfileTransfer, TheTablesDisplayFormatsDoNotChangeWhatIsSent) {
    GridModel grid;
    ApplyProfileLayout(grid);
    grid.SetCell(1, 1, CellValue::FromDouble(1.55));
    grid.SetCell(2, 1, CellValue::FromDouble(245.5));
    grid.SetCell(4, 1, CellValue::FromSingle(2.5f));
    grid.SetCell(6, 1, CellValue::FromDouble(7));
    const std::vector<TransferStep> laidOut = DownloadSteps(grid, 1);

    // These formats only change DisplayText: the cell 1.55 shows as 1.6 but still goes out as
    // 01.55, and 245.5 shows unrounded but goes out as 0246.
    grid.SetColumnFormat(1, "#0.0");
    grid.SetColumnFormat(2, "#0.0");
    grid.SetColumnFormat(4, "");
    CellSettings ownFormat;
    ownFormat.format = "0.000";
    // A format set on the cell itself is ignored by the download in the same way.
    grid.SetCellOwnSettings(6, 1, ownFormat);
    ASSERT_EQ(grid.DisplayText(1, 1), "1.6");
    ASSERT_EQ(grid.DisplayText(2, 1), "245.5");
    ASSERT_EQ(grid.DisplayText(4, 1), "2.5");
    ASSERT_EQ(grid.DisplayText(6, 1), "7.000");

    const std::vector<TransferStep> reformatted = DownloadSteps(grid, 1);
    ASSERT_EQ(reformatted.size(), 24u);
    const std::pair<int, const char*> frames[] = {{1, "01.55"}, {2, "0246"}, {4, "02.50"}, {6, "0007"}};
    for (const auto& [column, frame] : frames) {
        SCOPED_TRACE(column);
        EXPECT_EQ(reformatted[column - 1].Data, laidOut[column - 1].Data);
        EXPECT_EQ(FrameData(reformatted[column - 1].Kind, reformatted[column - 1].Data), frame);
    }
}

// A row as the operator types it or an upload leaves it, and the 24 selects the meter receives.
TEST(ProfileTransfer, DownloadSelectsEachSegmentsRateLevelAndTimeInColumnOrder) {
    GridModel grid;
    ApplyProfileLayout(grid);
    // Typed cells enter through SetCellFromText as text; the SetCell lines below put values of the
    // kinds an upload leaves.
    const auto typed = [&](int column, const char* text) { grid.SetCellFromText(column, 1, text); };
    typed(0, "Reflow");
    typed(1, "1.5"), typed(2, "150"), typed(3, "2");
    grid.SetCell(4, 1, CellValue::FromSingle(60.0f));
    grid.SetCell(5, 1, CellValue::FromUInt32(245));
    grid.SetCell(6, 1, CellValue::FromUInt32(1));
    typed(7, "0"), typed(8, "190"), typed(9, "10");
    // 150 is sent as the largest rate 99.99, and the time 12345 as its first four digits, 1234.
    typed(10, "150"), typed(11, "1200"), typed(12, "12345");
    // Segment 5's -0.01 is the end mark. Segments 5 to 8 still go out, with blank rates as -0.01
    // and blank levels and times as 0000.
    typed(13, "-0.01");
    typed(17, "0"), typed(18, "0");
    const std::vector<std::string> expected{
        "r1 01.50", "l1 0150",  "t1 0002",  "r2 60.00", "l2 0245",  "t2 0001",  "r3 00.00", "l3 0190",
        "t3 0010",  "r4 99.99", "l4 1200",  "t4 1234",  "r5 -0.01", "l5 0000",  "t5 0000",  "r6 -0.01",
        "l6 0000",  "t6 0000",  "r7 -0.01", "l7 0000",  "t7 0000",  "r8 -0.01", "l8 0000",  "t8 0000"};

    std::vector<std::string> selects;
    for (const TransferStep& step : DownloadSteps(grid, 1)) {
        EXPECT_EQ(step.Column, static_cast<int>(selects.size()) + 1);
        EXPECT_EQ(step.Direction, TransferDirection::ToMeter);
        // Indexes "rlt" by the enum's value, which this test takes to be 0, 1 and 2 for Rate,
        // Level and Time.
        const char identifier = "rlt"[static_cast<int>(step.Kind)];
        selects.push_back(identifier + std::to_string(step.Segment) + " " + FrameData(step.Kind, step.Data));
    }
    EXPECT_EQ(selects, expected);
}

// What the confirmation lists: every cell the meter gets otherwise than the table shows it.
TEST(ProfileTransfer, TheCellsSentDifferentlyFromWhatTheyShowAreListed) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, const char*>> typed;
        std::function<void(GridModel&)> change;
        std::vector<std::string> differences;
        // The number SegmentsBeforeEndMark should return; -1 skips that check for a row whose
        // download throws.
        int segments;
    };
    const auto rateFormat = [](const char* format) {
        return [format](GridModel& grid) { grid.SetColumnFormat(1, format); };
    };
    // A blank rate is listed only when values follow it: the all-blank row lists nothing and
    // counts 0 segments. A blank rate 2 before segment 3's values cuts the profile to 1 segment. A
    // rate of -5 is sent as the end mark, which leaves 0 segments.
    const Case cases[] = {
        {"as shown", {{1, "1.5"}, {2, "150"}, {3, "2"}, {4, "-0.01"}}, nullptr, {}, 1},
        {"all blank", {}, nullptr, {}, 0},
        {"clamped to the largest rate",
         {{1, "120"}, {2, "150"}, {3, "2"}},
         nullptr,
         {"Rap-r1 120.00 will be sent as 99.99, the meter's largest rate"},
         1},
        {"clamped to the end mark",
         {{1, "-5"}, {2, "150"}, {3, "2"}},
         nullptr,
         {"Rap-r1 -5.00 will be sent as -0.01, the end mark"},
         0},
        {"a blank rate before values",
         {{1, "1.5"}, {2, "150"}, {3, "2"}, {7, "2"}, {8, "200"}, {9, "1"}},
         nullptr,
         {"Rap-r2 (blank) will be sent as -0.01, the end mark: the profile ends before segment 2"},
         1},
        {"a blank level and a time cut short",
         {{1, "1.5"}, {3, "12345"}},
         nullptr,
         {"Tem-l1 (blank) will be sent as 0", "Tim-d1 12345 will be sent as 1234, the meter's four digits"},
         1},
        {"a rate shown with fewer decimals",
         {{1, "1.55"}, {2, "150"}, {3, "2"}},
         rateFormat("#0.0"),
         {"Rap-r1 1.6 will be sent as 1.55, the meter's hundredths"},
         1},
        {"a text the meter cannot take is left to the download's error",
         {{1, "1.5"}, {2, "150"}, {3, "2"}},
         [](GridModel& grid) { grid.SetCell(4, 1, CellValue::FromText("abc")); },
         {},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridModel grid;
        ApplyProfileLayout(grid);
        for (const auto& [column, text] : c.typed)
            grid.SetCellFromText(column, 1, text);
        if (c.change)
            c.change(grid);
        std::vector<std::string> differences;
        // Filled() turns each difference pattern into the sentence the confirmation shows.
        for (const TextPattern& difference : DownloadDifferences(grid, 1))
            differences.push_back(difference.Filled());
        EXPECT_EQ(differences, c.differences);
        // Text the meter cannot take lists no difference, so DownloadSteps would throw here and is
        // skipped.
        if (c.segments >= 0) {
            EXPECT_EQ(SegmentsBeforeEndMark(DownloadSteps(grid, 1)), c.segments);
        }
    }
    // With all 24 cells at "10" no rate is the end mark, so all 8 segments count.
    GridModel full;
    ApplyProfileLayout(full);
    for (int segment = 1; segment <= 8; ++segment)
        for (const int column : {RateColumn(segment), LevelColumn(segment), TimeColumn(segment)})
            full.SetCellFromText(column, 1, "10");
    EXPECT_EQ(SegmentsBeforeEndMark(DownloadSteps(full, 1)), 8);
}

} // namespace
