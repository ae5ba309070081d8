#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The command-line mode "--analyze FILE.Ps [--json] [--norm NORMFILE [--check]]": prints the
// analysis of a curve file with the thresholds of the settings file, which a norm's replace, and
// each of which "--liquidus", "--soak-low", "--soak-high" and "--slope-window" replace in turn
// ("--name value" or "--name=value"). With a norm, the verdict against its limits follows.

// Whether the arguments (without the program's name) ask for this mode.
bool IsAnalyzeCommand(const std::vector<std::string>& arguments);

// The mode's usage line, with its line end.
std::string AnalyzeUsage();

// Runs the mode: the analysis goes to out; a file that cannot be read gives the message
// the window's Open shows, on err, and status 1; arguments that make no sense give a
// usage message and status 2 (a norm file that cannot be read or makes no sense: its message and
// status 1). Returns 0 when the analysis was printed; with "--check", 3 when the verdict is fail
// and 4 when it is incomplete.
int RunAnalyzeCommand(const std::vector<std::string>& arguments, const std::string& settingsFile,
                      std::ostream& out, std::ostream& err);
