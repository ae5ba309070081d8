#pragma once

#include "analysis/ProcessWindow.h"

#include <optional>
#include <string>

// Which runs a list or a trend takes. Dates are local calendar days "YYYY-MM-DD", both ends included;
// the texts match case-insensitively anywhere in their field (an empty text matches every run).
struct CatalogueFilter {
    std::string Since;
    std::string Until;
    std::string Board;
    std::string Operator;
    std::string Profile;
    std::optional<Verdict> RunVerdict;
    // Matches board, operator, job or note.
    std::string Search;
};

// Whether text is a real calendar day written "YYYY-MM-DD".
bool IsCalendarDay(const std::string& text);
// The day after a calendar day, "YYYY-MM-DD" (the upper bound of "until" for start times).
std::string NextCalendarDay(const std::string& day);
// "pass", "fail", "incomplete" as VerdictName writes them; empty for any other text.
std::optional<Verdict> VerdictOfName(const std::string& name);
