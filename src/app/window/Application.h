#pragma once

#include "app/window/AppFiles.h"

// The process entry after the application object exists: creates the main window on
// the given files, shows it and runs the message loop until the window has closed.
// An error escaping these steps is shown in the application's error box. Returns 0; returns
// 1 without a window, after saying why, when another instance runs on the same settings folder
// or when that cannot be made sure of.
int RunMainWindow(const AppFiles& files);
