#pragma once

#include <string>
#include <utility>
#include <vector>

// A settings file of "[Section]" headers and "Key=Value" lines, read and written key by
// key. Section and key names match without regard to case; a missing file, section or
// key reads as the caller's default. Writing a key changes that one line (or adds the
// key, its section and the file) and leaves every other line exactly as it was.
// Each call reads the file afresh, so an IniFile holds nothing but the path.
class IniFile {
public:
    explicit IniFile(std::string path);

    const std::string& FileName() const { return path; }

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // Decimal, or hexadecimal after "0x"/"0X"; text that is no 32-bit whole number gives defaultValue.
    int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
    // Every key of the section with its value, in file order (empty when the section is missing).
    std::vector<std::pair<std::string, std::string>> ReadSection(const std::string& section) const;

    // Raise EIniFileError "Unable to write to <path>" when the file cannot be replaced.
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteString(const std::string& section, const std::string& key, const std::string& value);

private:
    std::string path;
};

// Reads the text of a settings value as a whole number: decimal with an optional sign,
// or hexadecimal digits after "0x"/"0X" when the text is longer than two characters.
// Returns false for anything else and for numbers beyond 32 bits.
bool TryParseIniInteger(const std::string& text, int& value);

// The keys of the section of INI text with their values, as IniFile::ReadSection gives them from a file.
std::vector<std::pair<std::string, std::string>> ReadIniSection(const std::string& text,
                                                                const std::string& section);
// The value of the key among a section's keys (compared as ReadString does, ignoring case), or defaultValue.
std::string IniValue(const std::vector<std::pair<std::string, std::string>>& keys, const std::string& key,
                     const std::string& defaultValue);
