/*
 * Finds and fills the "specs" folder beside the settings file, and keeps each profile's spec file
 * in the settings' "ProfileSpecs" section. The file names listed and copied here are the values
 * those entries hold.
 */
#include "analysis/SpecLibrary.h"

#include "base/IniFile.h"
#include "base/TextFile.h"
#include "base/Utf8Path.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

const char ProfileSpecsSection[] = "ProfileSpecs";

// Refuses names that cannot stand as a key unchanged: empty, containing "=", CR or LF, beginning
// with "[" or ";", or with a space at either end. For such a name a read gives empty and a write
// returns false.
bool CanBeKey(const std::string& name) {
    return !name.empty() && name.find_first_of("=\r\n") == std::string::npos && name.front() != '[' &&
           name.front() != ';' && name.front() != ' ' && name.back() != ' ';
}

} // namespace

std::string SpecFolderOf(const std::string& settingsFile) {
    return (Utf8Path(settingsFile).parent_path() / "specs").u8string();
}

std::vector<std::string> SpecFileNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(Utf8Path(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path path = entry->path();
        if (entry->is_regular_file(error) && path.extension() == ".ini")
            names.push_back(path.filename().u8string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string CopyPreset(const SpecPreset& preset, const std::string& folder) {
    // Throws if the folder cannot be made; a folder that already exists is fine.
    fs::create_directories(Utf8Path(folder));
    const fs::path original = Utf8Path(preset.FileName);
    std::string name = preset.FileName;
    // The numbered name always starts from the preset's stem. If "x.ini" is taken the next try is
    // "x 2.ini", then "x 3.ini", never "x 2 3.ini".
    for (int number = 2; fs::exists(Utf8Path(folder) / Utf8Path(name)); ++number)
        name = original.stem().u8string() + " " + std::to_string(number) + original.extension().u8string();
    ReplaceFileContents((Utf8Path(folder) / Utf8Path(name)).u8string(), preset.Text);
    return name;
}

std::string ProfileSpecFile(const IniFile& settings, const std::string& profileName) {
    if (!CanBeKey(profileName))
        return {};
    return settings.ReadString(ProfileSpecsSection, profileName, "");
}

bool SetProfileSpecFile(IniFile& settings, const std::string& profileName, const std::string& specFile) {
    if (!CanBeKey(profileName))
        return false;
    settings.WriteString(ProfileSpecsSection, profileName, specFile);
    return true;
}
