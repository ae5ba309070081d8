/*
 * Reads and writes the "[Run]" section kept beside a run file. One table of keys and member
 * pointers drives both directions, so keys are written in a fixed order and a new field needs only
 * one more entry there. Values are trimmed and escaped on writing so each fits on one INI line,
 * and unescaped on reading.
 */
#include "catalogue/RunInfo.h"

#include "base/Exception.h"
#include "base/IniFile.h"
#include "base/TextFile.h"
#include "base/Utf8Path.h"

#include <filesystem>

namespace {

const char Section[] = "Run";

// The keys in file order, with the field each one holds.
const std::pair<const char*, std::string RunInfo::*> Fields[] = {
    {"Operator", &RunInfo::Operator}, {"Board", &RunInfo::Board},     {"Job", &RunInfo::Job},
    {"Note", &RunInfo::Note},         {"Profile", &RunInfo::Profile}, {"Norm", &RunInfo::Norm},
    {"Station", &RunInfo::Station},
};

// A value of nothing but white space becomes empty.
std::string Trimmed(const std::string& text) {
    const char* const space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// A value on one line: backslashes and line breaks written as "\\", "\n" and "\r".
std::string Escaped(const std::string& value) {
    std::string text;
    for (const char c : value) {
        if (c == '\\')
            text += "\\\\";
        else if (c == '\n')
            text += "\\n";
        else if (c == '\r')
            text += "\\r";
        else
            text += c;
    }
    return text;
}

// Reverses Escaped: "\n" and "\r" become line breaks, and any other escaped character stands for
// itself, so "\\" gives one backslash. A lone backslash at the very end is kept as it is.
std::string Unescaped(const std::string& text) {
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            value += text[i];
            continue;
        }
        const char next = text[++i];
        value += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return value;
}

} // namespace

std::string RunInfoPath(const std::string& runFile) {
    return runFile + ".info";
}

RunInfo ReadRunInfo(const std::string& runFile) {
    const std::string path = RunInfoPath(runFile);
    std::error_code error;
    // The error_code overload of exists does not throw. A missing file gives an all-empty RunInfo.
    if (!std::filesystem::exists(Utf8Path(path), error))
        return {};
    // Read whole, once: an unreadable file raises the error that names it.
    const auto keys = ReadIniSection(ReadWholeFile(path), Section);
    RunInfo info;
    for (const auto& [key, field] : Fields)
        info.*field = Unescaped(IniValue(keys, key, ""));
    return info;
}

void WriteRunInfo(const std::string& runFile, const RunInfo& info) {
    std::string text = std::string("[") + Section + "]\r\n";
    for (const auto& [key, field] : Fields)
        text += std::string(key) + "=" + Escaped(Trimmed(info.*field)) + "\r\n";
    ReplaceFileContents(RunInfoPath(runFile), text);
}
