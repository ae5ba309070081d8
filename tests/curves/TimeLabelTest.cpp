#include "curves/TimeLabel.h"

#include "curves/ElapsedTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr TimeLabelForm Minutes = TimeLabelForm::MinutesSeconds;
constexpr TimeLabelForm Hours = TimeLabelForm::HoursMinutesSeconds;
constexpr TimeLabelForm Days = TimeLabelForm::Days;

// The largest X-maximal (minutes) a settings file can give the editor, and its axis span in seconds.
constexpr double LargestXMaxSeconds = 2147483647.0 * 60 + 1;

TEST(TimeLabelTest, WritesTimesInTheLeastFormThatHoldsThem) {
    const struct {
        double days;
        TimeLabelForm least;
        const char* text;
    } cases[] = {
        {0, Minutes, "00:00"},
        {DaysFromSeconds(61), Minutes, "01:01"},
        {DaysFromSeconds(361), Minutes, "06:01"},
        {DaysFromSeconds(3599), Minutes, "59:59"},
        {DaysFromSeconds(3600), Minutes, "1:00:00"}, // no longer starts again from 00:00
        {DaysFromSeconds(7200 + 15 * 60), Minutes, "2:15:00"},
        {DaysFromSeconds(86399), Minutes, "23:59:59"},
        {DaysFromSeconds(86400), Minutes, "1d 00:00:00"},
        {DaysFromSeconds(86400 + 62), Minutes, "1d 00:01:02"},
        {DaysFromSeconds(LargestXMaxSeconds), Minutes, "1491308d 02:07:01"},
        // An axis's form for all its labels.
        {DaysFromSeconds(61), Hours, "0:01:01"},
        {DaysFromSeconds(61), Days, "0d 00:01:01"},
        {DaysFromSeconds(3661), Days, "0d 01:01:01"},
        {DaysFromSeconds(86400 * 3), Hours, "3d 00:00:00"},
        // Cut to whole seconds after rounding to milliseconds.
        {DaysFromSeconds(60.4), Minutes, "01:00"},
        {DaysFromSeconds(59.9996), Minutes, "01:00"},
        {DaysFromSeconds(3599.9996), Minutes, "1:00:00"},
        {DaysFromSeconds(86399.9996), Minutes, "1d 00:00:00"},
        // Exactly 59,999.4999... ms and 3,599,999.4999... ms: rounding in doubles twice would make
        // them 60,000 and 3,600,000.
        {0x1.6c15fa94c5d57p-11, Minutes, "00:59"},
        {0x1.55555239f811ap-5, Minutes, "59:59"},
        // Before the start.
        {DaysFromSeconds(-61), Minutes, "-01:01"},
        {DaysFromSeconds(-3600), Minutes, "-1:00:00"},
        {DaysFromSeconds(-0.4), Minutes, "00:00"},
        // Beyond where a double holds a time of day.
        {1e15, Minutes, "1E15d"},
        {-1e300, Minutes, "-1E300d"},
        {std::numeric_limits<double>::max(), Minutes, "1.79769313486232E308d"},
        {std::nan(""), Minutes, ""},
        {HUGE_VAL, Minutes, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeLabelText(c.days, c.least), c.text) << std::hexfloat << c.days;
}

TEST(TimeLabelTest, AnAxisTakesTheFormOfItsLargerEnd) {
    const struct {
        double fromSeconds;
        double toSeconds;
        TimeLabelForm form;
    } cases[] = {
        {0, 361, Minutes},
        {0, 3599.4, Minutes},
        {0, 3599.9996, Hours},
        {0, 3601, Hours}, // the editor's 60 minutes
        {3300, 3661, Hours},
        {0, 86399, Hours},
        {0, 86400, Days},
        {-86400, 0, Days},
        {0, LargestXMaxSeconds, Days},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeAxisForm(DaysFromSeconds(c.fromSeconds), DaysFromSeconds(c.toSeconds)), c.form)
            << c.fromSeconds << " to " << c.toSeconds;
    EXPECT_EQ(TimeAxisForm(std::nan(""), HUGE_VAL), Minutes);
}

TEST(TimeLabelTest, TheAxisTitleNamesTheForm) {
    EXPECT_EQ(TimeAxisTitle(Minutes), "Time (mm:ss)");
    EXPECT_EQ(TimeAxisTitle(Hours), "Time (h:mm:ss)");
    EXPECT_EQ(TimeAxisTitle(Days), "Time (d hh:mm:ss)");
}

} // namespace
