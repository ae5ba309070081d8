#pragma once

#include <optional>

// What the command line asks of the program itself, answered without a display and without any GUI
// object: "--help" prints the usage of every mode, "--version" the version, each with status 0; an
// option that no mode knows prints the usage on standard error with status 2. Returns nothing when
// the arguments ask for the window. Call it after the modes have looked at the arguments.
std::optional<int> RunProgramOption(int argc, char* argv[]);
