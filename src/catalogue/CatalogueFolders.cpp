/*
 * Stores the catalogue's extra folders as one settings value with the paths joined by '|'. The
 * reader splits that value and drops empty pieces. The writer joins the non-empty paths and
 * refuses any path that could not be split back.
 */
#include "catalogue/CatalogueFolders.h"

#include "base/Exception.h"
#include "base/IniFile.h"

namespace {

const char Section[] = "Catalogue";
const char Key[] = "Folders";
const char Separator = '|';

} // namespace

std::vector<std::string> ReadCatalogueFolders(const IniFile& settings) {
    const std::string text = settings.ReadString(Section, Key, "");
    std::vector<std::string> folders;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        // When no separator follows, find returns npos, which is clamped to the text's end. Empty
        // pieces are skipped, so "a||b" gives "a" and "b", and an absent value ("") gives no
        // folders.
        const auto end = std::min(text.find(Separator, begin), text.size());
        if (end > begin)
            folders.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return folders;
}

void WriteCatalogueFolders(IniFile& settings, const std::vector<std::string>& folders) {
    std::string text;
    for (const std::string& folder : folders) {
        // Checked before anything is written, so a single bad path leaves the stored value
        // unchanged.
        if (folder.find_first_of("|\r\n") != std::string::npos)
            throw EFileError("The folder " + folder +
                             " cannot be added to the catalogue: its name holds '|' or a line break");
        if (folder.empty())
            continue;
        text += (text.empty() ? "" : "|") + folder;
    }
    settings.WriteString(Section, Key, text);
}
