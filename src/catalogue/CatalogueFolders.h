#pragma once

#include <string>
#include <vector>

class IniFile;

// The folders the user added to the catalogue besides the run archive: the settings file's
// "[Catalogue] Folders=", the paths separated by "|" (a character no Windows path holds).
std::vector<std::string> ReadCatalogueFolders(const IniFile& settings);
// Raises EIniFileError when the file cannot be written, and EFileError for a folder whose path holds
// "|" or a line break (it could not be read back).
void WriteCatalogueFolders(IniFile& settings, const std::vector<std::string>& folders);
