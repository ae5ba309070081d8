#pragma once

#include <optional>
#include <string>

// The command-line exports, run without a window or a display:
//   --export-csv IN.Ps OUT.csv
//   --export-png IN.Ps OUT.png [--size WxH]
//   --export-svg IN.Ps OUT.svg [--size WxH]
//   --report IN.Ps OUT.pdf [--norm NORMFILE] (the norm's verdict beside the analysis)
// Returns the exit status when the first argument names an export, none otherwise: 0 when
// OUT was written; 1 when IN cannot be read (the window's Open message on standard error)
// or OUT cannot be written; 2 for arguments that do not fit. OUT is only ever replaced
// whole. Call it before any application object exists: the picture and report modes make
// their own on the offscreen platform.
std::optional<int> RunExportCommand(int& argc, char* argv[]);

// The exports' usage lines, each with its line end.
std::string ExportUsage();
