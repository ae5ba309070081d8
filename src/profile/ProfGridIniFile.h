#pragma once

#include "profile/TextCollation.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The in-memory store through which the profile table file is written and read: sections of
// "key=value" lines, both kept sorted by CompareCollated, looked up without regard to case.
// Lines equal but for case are stored once (the first stays). Texts are UTF-8 here and code
// page 936 in the file.
class TProfGridIniFile {
public:
    // An empty store for the file name (for saving; any old file is not read).
    explicit TProfGridIniFile(std::string fileName);
    // A store filled from the file (for loading). Raises EFileError when the file cannot be
    // opened or read, EConvertError when its text is not code page 936.
    static TProfGridIniFile FromFile(const std::string& fileName);
    // A store filled from a file's bytes already read; the file name names the file in errors.
    static TProfGridIniFile FromBytes(const std::string& fileName, const std::string& bytes);

    const std::string& FileName() const { return fileName; }

    // Adds the line key "=" value to the section, adding the section when it is missing. A line break
    // in the section, key or value would split the line and raises EConvertError instead.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, long long value);
    void WriteBool(const std::string& section, const std::string& key, bool value);
    // The program's number text (FloatToText).
    void WriteFloat(const std::string& section, const std::string& key, double value);

    // The value of the first line of the section whose key equals key; defaultValue when there is none.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // The value as a decimal 32-bit whole number, else defaultValue.
    int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
    // The integer read with default 0 or 1; true when it is not 0.
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
    // The value as a number (TryTextToFloat), else defaultValue.
    double ReadFloat(const std::string& section, const std::string& key, double defaultValue) const;

    // The keys (text before the first "=") and the whole lines of a section, in stored order.
    std::vector<std::string> ReadSectionKeys(const std::string& section) const;
    std::vector<std::string> ReadSectionLines(const std::string& section) const;
    bool HasKey(const std::string& section, const std::string& key) const;
    // The number (from 1) of the file's line that is stored as line in the section, or else of the
    // first line with line's key; 0 for a line that did not come from the file.
    std::size_t LineNumber(const std::string& section, const std::string& line) const;
    bool HasLines(const std::string& section) const;
    std::vector<std::string> SectionNames() const;

    // "[name]", the section's lines and an empty line, for every section in order.
    std::vector<std::string> Render() const;
    // The rendered lines, each followed by CR LF (UTF-8).
    std::string RenderText() const;
    // The rendered text in code page 936, as Save writes it.
    std::string FileBytes() const;
    // Writes the rendered text in code page 936 to a temporary file beside the file and renames it
    // over the file, so a failed save leaves the old file as it was. Raises EFileError naming the file.
    void Save() const;

    // Adds the lines of a file's text (UTF-8): lines end at CR LF, a lone CR or a lone LF; empty
    // lines and lines beginning with ";" are skipped; "[name]" starts a section; lines before the
    // first section are dropped.
    void Parse(std::string_view text);

private:
    // Each line with its number in the file (0 for a line written here).
    using Lines = std::map<std::string, std::size_t, CollatedLess>;

    const Lines* FindSection(const std::string& section) const;
    // The first line whose key equals key, or nullptr.
    const std::string* FindLine(const std::string& section, const std::string& key) const;

    std::string fileName;
    std::map<std::string, Lines, CollatedLess> sections;
};
