#pragma once

#include "base/UiText.h"

#include <string>
#include <vector>

// A text with arguments: "%1" to "%9" in the pattern stand for the arguments. The core returns
// it so; the window translates the pattern first and fills in the arguments after.
struct TextPattern {
    UiText Pattern;
    std::vector<std::string> Arguments;

    // The text as the pattern stands, untranslated.
    std::string Filled() const;
};

// A text shown as it stands in every language: a number, a name, a file's name.
TextPattern AsItStands(std::string text);

// Puts the arguments in place of "%1" to "%9" in one pass, so that a "%2" inside an argument (a
// file name) stays as it is; a number without its argument stays as well.
std::string FillPattern(const std::string& pattern, const std::vector<std::string>& arguments);
