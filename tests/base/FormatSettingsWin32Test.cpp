/*
 * Checks on Windows that LoadFormatSettingsFromUserLocale takes the decimal separator from the
 * user's regional settings, and keeps the previous separator when the setting is longer than one
 * character.
 */
#include "base/FormatSettings.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// The user's own decimal separator lives in the regional settings, where the test sets it.
class UsersDecimalSeparator : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved, sizeof saved), 0);
    }
    // SetUp saved the user's setting; it is restored here and the program's separator is reset to
    // a point, so the machine and later tests see no change.
    void TearDown() override {
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved);
        SetDecimalSeparator('.');
    }
    static void SetUsersSeparator(const char* separator) {
        ASSERT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator));
    }

    char saved[8] = {};
};

TEST_F(UsersDecimalSeparator, IsReadFromTheRegionalSettings) {
    SetUsersSeparator(",");
    LoadFormatSettingsFromUserLocale();
    EXPECT_EQ(DecimalSeparator(), ',');
    SetUsersSeparator(".");
    LoadFormatSettingsFromUserLocale();
    EXPECT_EQ(DecimalSeparator(), '.');
}

TEST_F(UsersDecimalSeparator, ASeparatorOfMoreThanOneCharacterKeepsThePreviousOne) {
    SetDecimalSeparator(',');
    SetUsersSeparator("::");
    LoadFormatSettingsFromUserLocale();
    EXPECT_EQ(DecimalSeparator(), ',');
}

} // namespace
