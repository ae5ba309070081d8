#pragma once

#include <optional>
#include <string>

// The port modes, run without a window or a display:
//   --list-ports [--json]               the machine's serial ports and their descriptions
//   --find-meter [--json] [DEVICE...]   probes the DEVICEs (paths, or COM<n> names), else the
//                                       listed ports and those of the settings file's [Ports]
// --find-meter prints a line per port (device, result, reason) and returns 0 when a meter
// answered, 1 when none did; both return 2 for arguments that do not fit. Returns nothing when
// the first argument names neither mode.
std::optional<int> RunPortCommand(int& argc, char* argv[]);

// The port modes' usage lines, each with its line end.
std::string PortUsage();
