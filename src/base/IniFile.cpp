#include "base/IniFile.h"

#include "base/ByteOrderMark.h"
#include "base/Exception.h"
#include "base/TextFile.h"
#include "base/Utf8Path.h"

#include <charconv>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// One line of the file: its text without the line end, and the line end it had
// ("\r\n", "\n", or nothing for a last line without one).
struct Line {
    std::string text;
    std::string end;
    // The byte-order mark in front of the file, kept as a line of its own that holds nothing.
    bool byteOrderMark = false;
};

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The name of a "[Name]" line (up to "]" or the line's end), or nothing.
bool SectionName(const std::string& text, std::string& name) {
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty() || trimmed[0] != '[')
        return false;
    name = Trimmed(trimmed.substr(1, trimmed.find(']') - 1));
    return true;
}

bool IsComment(const std::string& text) {
    const std::string trimmed = Trimmed(text);
    return !trimmed.empty() && trimmed[0] == ';';
}

// The key of a "Key=Value" line, and where its value begins (after the blanks that
// follow "="), or false for a line that holds no key.
bool KeyOf(const std::string& text, std::string& key, std::size_t& valueStart) {
    if (IsComment(text))
        return false;
    const auto equals = text.find('=');
    if (equals == std::string::npos)
        return false;
    key = Trimmed(text.substr(0, equals));
    if (key.empty())
        return false;
    valueStart = text.find_first_not_of(" \t", equals + 1);
    if (valueStart == std::string::npos)
        valueStart = text.size();
    return true;
}

// Splits the text into its lines.
void SplitLines(const std::string& bytes, std::vector<Line>& lines) {
    // The mark stays a line of its own, holding nothing, so that a save writes it back.
    std::size_t begin = 0;
    if (StartsWithByteOrderMark(bytes)) {
        lines.push_back({std::string(Utf8ByteOrderMark), "", true});
        begin = Utf8ByteOrderMark.size();
    }
    while (begin < bytes.size()) {
        const auto newline = bytes.find('\n', begin);
        if (newline == std::string::npos) {
            lines.push_back({bytes.substr(begin), ""});
            break;
        }
        const bool crlf = newline > begin && bytes[newline - 1] == '\r';
        const std::size_t textEnd = crlf ? newline - 1 : newline;
        lines.push_back({bytes.substr(begin, textEnd - begin), crlf ? "\r\n" : "\n"});
        begin = newline + 1;
    }
}

// Splits the file into its lines; false when it is missing or cannot be read.
bool ReadLines(const std::string& path, std::vector<Line>& lines) {
    std::error_code error;
    if (!fs::exists(Utf8Path(path), error))
        return false;
    try {
        SplitLines(ReadWholeFile(path), lines);
    } catch (const EFileError&) {
        return false;
    }
    return true;
}

// [begin, end) are the lines after the first header named section; false when missing.
bool FindSection(const std::vector<Line>& lines, const std::string& section, std::size_t& begin,
                 std::size_t& end) {
    std::string name;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!SectionName(lines[i].text, name) || !SameName(name, section))
            continue;
        begin = i + 1;
        end = begin;
        while (end < lines.size() && !SectionName(lines[end].text, name))
            ++end;
        return true;
    }
    return false;
}

// Every key of the section with its value, in file order, each once.
std::vector<std::pair<std::string, std::string>> SectionKeys(const std::vector<Line>& lines,
                                                             const std::string& section) {
    std::vector<std::pair<std::string, std::string>> keys;
    std::size_t begin = 0;
    std::size_t end = 0;
    if (!FindSection(lines, section, begin, end))
        return keys;
    std::string name;
    std::size_t valueStart = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (!KeyOf(lines[i].text, name, valueStart))
            continue;
        bool seen = false;
        for (const auto& earlier : keys)
            seen = seen || SameName(earlier.first, name);
        // As for ReadString, the first of two equal keys is the one that counts.
        if (!seen)
            keys.emplace_back(name, Trimmed(lines[i].text.substr(valueStart)));
    }
    return keys;
}

} // namespace

bool TryParseIniInteger(const std::string& text, int& value) {
    const bool hexadecimal = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hexadecimal ? 2 : 0);
    const char* last = text.data() + text.size();
    if (!hexadecimal && first != last && *first == '+' && last - first > 1 && first[1] != '-')
        ++first;
    // from_chars reads a "-" sign only in decimal; a hexadecimal number has no sign.
    if (first == last || (hexadecimal && *first == '-'))
        return false;
    int number = 0;
    const auto result = std::from_chars(first, last, number, hexadecimal ? 16 : 10);
    if (result.ec != std::errc() || result.ptr != last)
        return false;
    value = number;
    return true;
}

IniFile::IniFile(std::string path) : path(std::move(path)) {}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    std::vector<Line> lines;
    std::size_t begin = 0;
    std::size_t end = 0;
    if (!ReadLines(path, lines) || !FindSection(lines, section, begin, end))
        return defaultValue;
    std::string name;
    std::size_t valueStart = 0;
    for (std::size_t i = begin; i < end; ++i)
        if (KeyOf(lines[i].text, name, valueStart) && SameName(name, key))
            return Trimmed(lines[i].text.substr(valueStart));
    return defaultValue;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const {
    int value = defaultValue;
    return TryParseIniInteger(ReadString(section, key, ""), value) ? value : defaultValue;
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSection(const std::string& section) const {
    std::vector<Line> lines;
    if (!ReadLines(path, lines))
        return {};
    return SectionKeys(lines, section);
}

std::vector<std::pair<std::string, std::string>> ReadIniSection(const std::string& text,
                                                                const std::string& section) {
    std::vector<Line> lines;
    SplitLines(text, lines);
    return SectionKeys(lines, section);
}

std::string IniValue(const std::vector<std::pair<std::string, std::string>>& keys, const std::string& key,
                     const std::string& defaultValue) {
    for (const auto& [name, value] : keys)
        if (SameName(name, key))
            return value;
    return defaultValue;
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    std::vector<Line> lines;
    std::error_code error;
    if (!ReadLines(path, lines) && fs::exists(Utf8Path(path), error))
        throw EIniFileError("Unable to write to " + path);

    // New lines take the file's own line end; a new file gets CR LF.
    std::string lineEnd = "\r\n";
    for (const Line& line : lines)
        if (!line.end.empty()) {
            lineEnd = line.end;
            break;
        }
    const auto insertAt = [&](std::size_t index, const std::string& text) {
        if (index > 0 && lines[index - 1].end.empty() && !lines[index - 1].byteOrderMark)
            lines[index - 1].end = lineEnd;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index), Line{text, lineEnd});
    };

    std::size_t begin = 0;
    std::size_t end = 0;
    if (!FindSection(lines, section, begin, end)) {
        insertAt(lines.size(), "[" + section + "]");
        insertAt(lines.size(), key + "=" + value);
    } else {
        std::string name;
        std::size_t valueStart = 0;
        bool replaced = false;
        for (std::size_t i = begin; i < end && !replaced; ++i) {
            if (KeyOf(lines[i].text, name, valueStart) && SameName(name, key)) {
                lines[i].text = lines[i].text.substr(0, valueStart) + value;
                replaced = true;
            }
        }
        if (!replaced) {
            // After the section's last line that is not blank, so that blank lines
            // separating it from the next section stay where they are.
            std::size_t after = end;
            while (after > begin && Trimmed(lines[after - 1].text).empty())
                --after;
            insertAt(after, key + "=" + value);
        }
    }

    std::string bytes;
    for (const Line& line : lines)
        bytes += line.text + line.end;
    try {
        ReplaceFileContents(path, bytes);
    } catch (const EFileError&) {
        throw EIniFileError("Unable to write to " + path);
    }
}
