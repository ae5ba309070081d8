#pragma once

#include <optional>

// The command-line mode "--analyze": when the arguments ask for it, prints the analysis of
// the curve file with the settings file's thresholds and returns the exit status, without a
// display and without creating any GUI object. Returns nothing when the arguments ask for
// the window.
std::optional<int> RunAnalyzeModeIfAsked(int& argc, char* argv[]);
