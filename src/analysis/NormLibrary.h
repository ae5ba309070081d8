#pragma once

#include "analysis/NormPresets.h"

#include <string>
#include <vector>

class IniFile;

// The norm folder: "norms" beside the settings file.
std::string NormFolderOf(const std::string& settingsFile);
// The names of the folder's ".ini" files, sorted; none when there is no folder.
std::vector<std::string> NormFileNames(const std::string& folder);
// Writes the preset into the folder (made when missing) under its file name, or "<stem> 2.ini",
// "<stem> 3.ini" ... when that is taken; never replaces a file. Returns the new file's name.
std::string CopyPreset(const NormPreset& preset, const std::string& folder);

// The norm file a profile row uses, from the settings file's section "ProfileNorms"
// ("<profile name>=<norm file name>"); empty when it has none.
std::string ProfileNormFile(const IniFile& settings, const std::string& profileName);
// Remembers it (an empty norm file name forgets it). A name that cannot be a key (empty, with
// "=", a line break, or starting with "[" or ";") is not stored; returns whether it was.
bool SetProfileNormFile(IniFile& settings, const std::string& profileName, const std::string& normFile);
