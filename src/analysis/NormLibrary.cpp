/*
 * Finds and fills the norm folder beside the settings file, and keeps each profile's chosen norm
 * file in the settings' "ProfileNorms" section. The profile entries hold the file names that
 * NormFileNames lists and CopyPreset writes. Every profile name passes CanBeKey before that
 * section is read or written.
 */
#include "analysis/NormLibrary.h"

#include "base/IniFile.h"
#include "base/TextFile.h"
#include "base/Utf8Path.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

const char ProfileNormsSection[] = "ProfileNorms";

// Refuses names that could not stand as a key unchanged: empty, holding "=", CR or LF, starting
// with "[" or ";", or with a space at either end.
bool CanBeKey(const std::string& name) {
    return !name.empty() && name.find_first_of("=\r\n") == std::string::npos && name.front() != '[' &&
           name.front() != ';' && name.front() != ' ' && name.back() != ' ';
}

} // namespace

std::string NormFolderOf(const std::string& settingsFile) {
    return (Utf8Path(settingsFile).parent_path() / "norms").u8string();
}

std::vector<std::string> NormFileNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // An error opening the folder (when there is none) or stepping to the next entry ends the
    // listing with what was found so far. It does not throw.
    for (fs::directory_iterator entry(Utf8Path(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path path = entry->path();
        if (entry->is_regular_file(error) && path.extension() == ".ini")
            names.push_back(path.filename().u8string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string CopyPreset(const NormPreset& preset, const std::string& folder) {
    fs::create_directories(Utf8Path(folder));
    const fs::path original = Utf8Path(preset.FileName);
    std::string name = preset.FileName;
    // Each try is built from the preset's own stem, so "SAC305.ini" gives way to "SAC305 2.ini",
    // then "SAC305 3.ini". The first name not on disk is used.
    for (int number = 2; fs::exists(Utf8Path(folder) / Utf8Path(name)); ++number)
        name = original.stem().u8string() + " " + std::to_string(number) + original.extension().u8string();
    ReplaceFileContents((Utf8Path(folder) / Utf8Path(name)).u8string(), preset.Text);
    return name;
}

std::string ProfileNormFile(const IniFile& settings, const std::string& profileName) {
    if (!CanBeKey(profileName))
        return {};
    return settings.ReadString(ProfileNormsSection, profileName, "");
}

bool SetProfileNormFile(IniFile& settings, const std::string& profileName, const std::string& normFile) {
    if (!CanBeKey(profileName))
        return false;
    settings.WriteString(ProfileNormsSection, profileName, normFile);
    return true;
}
