#pragma once

#include "app/runs/NextRunEntry.h"

#include <string>

class IniFile;

// The settings file's part of the run information: the operator and job remembered between
// runs ("[RunInfo] Operator=, Job="), and the station's name ("[Station] Name=").

// The remembered operator and job; board and note are empty.
NextRunEntry ReadRememberedEntry(const IniFile& settings);
// Writes operator and job, but no empty key that the file does not have yet; raises
// EIniFileError when the file cannot be written.
void WriteRememberedEntry(IniFile& settings, const NextRunEntry& entry);
// "[Station] Name=", or the computer's name when it is missing or empty.
std::string StationName(const IniFile& settings);
