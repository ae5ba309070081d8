/*
 * Keeps a table file in memory as a map from section name to a sorted set of whole "key=value"
 * lines, each with the file line it came from, both ordered by CollatedLess. FromBytes converts
 * the file's code page 936 bytes to UTF-8 and Parse fills the maps. The Write methods add lines
 * numbered 0, and the Read methods find a key's line by a collated search over those whole lines.
 * Render, RenderText and FileBytes turn the maps back into text, which Save writes over the file.
 */
#include "profile/ProfGridIniFile.h"

#include "base/Cp936Text.h"
#include "base/Exception.h"
#include "base/NumberText.h"
#include "base/TextFile.h"
#include "profile/DecimalText.h"

#include <iterator>

namespace {

// Returns the text before the first "=", or the whole line when it has none; "Width=459" gives
// "Width".
std::string_view KeyOf(std::string_view line) {
    return line.substr(0, line.find('='));
}

bool StartsWithCollated(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && CompareCollated(text.substr(0, prefix.size()), prefix) == 0;
}

} // namespace

TProfGridIniFile::TProfGridIniFile(std::string fileName) : fileName(std::move(fileName)) {}

TProfGridIniFile TProfGridIniFile::FromFile(const std::string& fileName) {
    return FromBytes(fileName, ReadWholeFile(fileName));
}

TProfGridIniFile TProfGridIniFile::FromBytes(const std::string& fileName, const std::string& bytes) {
    TProfGridIniFile store(fileName);
    std::string text;
    try {
        // The whole file is converted before any parsing, so one undecodable byte stops the load
        // before any line is added; the rethrow puts the file name in front of the converter's
        // message.
        text = Cp936ToUtf8(bytes);
    } catch (const EConvertError& error) {
        throw EConvertError(fileName + ": " + error.Message());
    }
    store.Parse(text);
    return store;
}

void TProfGridIniFile::WriteString(const std::string& section, const std::string& key,
                                   const std::string& value) {
    // Checks all three texts, since a CR or LF in any of them would come out as an extra line on
    // the next parse.
    for (const std::string* text : {&section, &key, &value})
        if (text->find_first_of("\r\n") != std::string::npos)
            throw EConvertError(fileName + ": [" + section + "] " + key + ": a line break cannot be written");
    // Line number 0 marks a line written in memory. emplace leaves an equal line in place, and a
    // line with the same key but another value is added beside it; ReadString then returns
    // whichever of the two sorts first.
    sections[section].emplace(key + "=" + value, 0);
}

void TProfGridIniFile::WriteInteger(const std::string& section, const std::string& key, long long value) {
    WriteString(section, key, std::to_string(value));
}

void TProfGridIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TProfGridIniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
    WriteString(section, key, FloatToText(value));
}

const TProfGridIniFile::Lines* TProfGridIniFile::FindSection(const std::string& section) const {
    const auto found = sections.find(section);
    return found == sections.end() ? nullptr : &found->second;
}

const std::string* TProfGridIniFile::FindLine(const std::string& section, const std::string& key) const {
    const Lines* lines = FindSection(section);
    // A key containing "=" can never be a line's key, because KeyOf stops at the first "=", so it
    // finds nothing.
    if (lines == nullptr || key.find('=') != std::string::npos)
        return nullptr;
    // A line without "=" is all key; it sorts before the lines "key=...", which follow one another.
    const auto exact = lines->find(key);
    if (exact != lines->end())
        return &exact->first;
    const std::string prefix = key + "=";
    // lower_bound on "key=" lands on the first line that does not sort before it; only if that
    // line starts with "key=" is it the key's line. For example, "Tag=" finds "Tag=0" but rejects
    // "Tags=1".
    const auto candidate = lines->lower_bound(prefix);
    if (candidate != lines->end() && StartsWithCollated(candidate->first, prefix))
        return &candidate->first;
    return nullptr;
}

std::string TProfGridIniFile::ReadString(const std::string& section, const std::string& key,
                                         const std::string& defaultValue) const {
    const std::string* line = FindLine(section, key);
    if (line == nullptr)
        return defaultValue;
    const auto equals = line->find('=');
    // A line that is all key reads as an empty value, not as the default.
    return equals == std::string::npos ? std::string() : line->substr(equals + 1);
}

int TProfGridIniFile::ReadInteger(const std::string& section, const std::string& key,
                                  int defaultValue) const {
    // The presence check keeps a missing key on the default; a value that ReadDecimal cannot take
    // as an int also falls back to it.
    if (FindLine(section, key) == nullptr)
        return defaultValue;
    return ReadDecimal<int>(ReadString(section, key, {})).value_or(defaultValue);
}

bool TProfGridIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const {
    // Any nonzero number reads as true, e.g. "2".
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TProfGridIniFile::ReadFloat(const std::string& section, const std::string& key,
                                   double defaultValue) const {
    // There is no presence check here, so a missing key reaches TryTextToFloat as an empty text.
    const auto value = TryTextToFloat(ReadString(section, key, {}));
    return value ? *value : defaultValue;
}

std::vector<std::string> TProfGridIniFile::ReadSectionKeys(const std::string& section) const {
    std::vector<std::string> keys;
    if (const Lines* lines = FindSection(section))
        for (const auto& [line, number] : *lines)
            keys.emplace_back(KeyOf(line));
    return keys;
}

std::vector<std::string> TProfGridIniFile::ReadSectionLines(const std::string& section) const {
    std::vector<std::string> result;
    if (const Lines* lines = FindSection(section))
        for (const auto& [line, number] : *lines)
            result.push_back(line);
    return result;
}

bool TProfGridIniFile::HasKey(const std::string& section, const std::string& key) const {
    return FindLine(section, key) != nullptr;
}

std::size_t TProfGridIniFile::LineNumber(const std::string& section, const std::string& line) const {
    const Lines* lines = FindSection(section);
    if (lines == nullptr)
        return 0;
    // A stored line gives its own number; otherwise the line FindLine picks for the same key is
    // looked up again, because FindLine returns only its text.
    const auto exact = lines->find(line);
    if (exact != lines->end())
        return exact->second;
    const std::string* keyed = FindLine(section, std::string(KeyOf(line)));
    return keyed == nullptr ? 0 : lines->find(*keyed)->second;
}

bool TProfGridIniFile::HasLines(const std::string& section) const {
    const Lines* lines = FindSection(section);
    return lines != nullptr && !lines->empty();
}

std::vector<std::string> TProfGridIniFile::SectionNames() const {
    std::vector<std::string> names;
    for (const auto& section : sections)
        names.push_back(section.first);
    return names;
}

std::vector<std::string> TProfGridIniFile::Render() const {
    std::vector<std::string> rendered;
    // Sections and lines come out in collated order, not in file order.
    for (const auto& [name, lines] : sections) {
        rendered.push_back("[" + name + "]");
        for (const auto& [line, number] : lines)
            rendered.push_back(line);
        rendered.emplace_back();
    }
    return rendered;
}

std::string TProfGridIniFile::RenderText() const {
    std::string text;
    for (const auto& line : Render()) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string TProfGridIniFile::FileBytes() const {
    try {
        return Utf8ToCp936(RenderText());
    } catch (const EConvertError& error) {
        throw EConvertError(fileName + ": " + error.Message());
    }
}

void TProfGridIniFile::Save() const {
    ReplaceFileContents(fileName, FileBytes());
}

void TProfGridIniFile::Parse(std::string_view text) {
    Lines* current = nullptr;
    std::size_t begin = 0;
    std::size_t lineNumber = 0;
    while (begin < text.size()) {
        // The counter rises for every line, skipped ones included, so stored numbers match the
        // file's own numbering from 1.
        ++lineNumber;
        std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(begin, end - begin);
        // Steps past the terminator: for "a\r\nb", end is 1, the CR moves begin to 2 and the LF
        // that follows moves it to 3; a lone CR or a lone LF moves it by one.
        begin = end;
        if (begin < text.size() && text[begin] == '\r')
            ++begin;
        if (end < text.size() && text[end] == '\r' && begin < text.size() && text[begin] == '\n')
            ++begin;
        else if (end < text.size() && text[end] == '\n')
            ++begin;

        // Only a ";" in the first column marks a comment, because lines are not trimmed.
        if (line.empty() || line.front() == ';')
            continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // operator[] reuses an existing section, so a section named twice in the file merges
            // into one; "[]" opens a section with an empty name.
            current = &sections[std::string(line.substr(1, line.size() - 2))];
            continue;
        }
        if (current != nullptr)
            current->emplace(line, lineNumber);
    }
}
