#pragma once

#include <string>
#include <string_view>

// A text from outside (a file's cell, a settings value) as an error message shows it:
// in single quotes, cut after QuotedTextLimit characters with "…" so that a huge cell
// cannot swamp the message, and with every byte that is not valid UTF-8 written as \xNN
// so that text in another code page does not turn into garbage.
constexpr std::size_t QuotedTextLimit = 40;
std::string QuotedText(std::string_view text);

// The same excerpt without the quotes, for a line that a message shows as it stands.
std::string TextExcerpt(std::string_view text);
