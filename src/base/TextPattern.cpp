/*
 * Builds and fills text patterns: AsItStands wraps a text as the only argument of a bare "%1"
 * pattern, and FillPattern replaces "%1" to "%9" in one scan.
 */
#include "base/TextPattern.h"

std::string TextPattern::Filled() const {
    return FillPattern(Pattern.Source, Arguments);
}

TextPattern AsItStands(std::string text) {
    // Not literals, so that the translation tools do not take the pattern for a text to translate.
    static constexpr char noContext[] = "";
    static constexpr char wholeText[] = "%1";
    return {UiText(noContext, wholeText), {std::move(text)}};
}

std::string FillPattern(const std::string& pattern, const std::vector<std::string>& arguments) {
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // A character below '1' wraps this to a huge value; "%3" with two arguments gives index 2,
        // fails the bound and is copied unchanged.
        const std::size_t index = static_cast<std::size_t>(next - '1');
        if (pattern[i] == '%' && next >= '1' && next <= '9' && index < arguments.size()) {
            text += arguments[index];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}
