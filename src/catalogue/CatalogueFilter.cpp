/*
 * Checks and steps calendar days written "YYYY-MM-DD" and turns verdict names back into verdicts;
 * ParseDay does the checking for both day functions.
 */
#include "catalogue/CatalogueFilter.h"

#include <cstdio>

namespace {

bool IsLeapYear(int year) {
    // 1900 is not a leap year, 2000 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month must be 1 to 12; ParseDay checks this before calling.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

struct Day {
    int Year = 0;
    int Month = 0;
    int DayOfMonth = 0;
};

std::optional<Day> ParseDay(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    // Every position except the two dashes must be a digit, so the stoi calls below cannot fail.
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    const Day day{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))};
    if (day.Month < 1 || day.Month > 12 || day.DayOfMonth < 1 ||
        day.DayOfMonth > DaysInMonth(day.Year, day.Month))
        return std::nullopt;
    return day;
}

} // namespace

bool IsCalendarDay(const std::string& text) {
    return ParseDay(text).has_value();
}

std::string NextCalendarDay(const std::string& text) {
    Day day = ParseDay(text).value_or(Day{});
    // A failed parse gives Year 0, and so does a valid "0000-01-01"; both return empty.
    if (day.Year == 0)
        return {};
    // "2024-02-28" becomes "2024-02-29", "2023-02-28" becomes "2023-03-01" and "2024-12-31"
    // becomes "2025-01-01".
    if (++day.DayOfMonth > DaysInMonth(day.Year, day.Month)) {
        day.DayOfMonth = 1;
        if (++day.Month > 12) {
            day.Month = 1;
            ++day.Year;
        }
    }
    char next[48];
    std::snprintf(next, sizeof next, "%04d-%02d-%02d", day.Year, day.Month, day.DayOfMonth);
    return next;
}

std::optional<Verdict> VerdictOfName(const std::string& name) {
    // The match is exact, so "Pass" finds nothing if VerdictName writes "pass".
    for (const Verdict verdict : {Verdict::Pass, Verdict::Fail, Verdict::Incomplete})
        if (VerdictName(verdict) == name)
            return verdict;
    return std::nullopt;
}
