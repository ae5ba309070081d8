#pragma once

#include <string>

// Where the program's own files lie. The settings and table files are named after the
// executable, and the run archive folder lies beside them; see
// AppFiles::ForThisExecutable for the folder rule. Tests point them at a temporary folder.
struct AppFiles {
    std::string ExecutableFolder; // with a trailing separator
    std::string SettingsFile;     // "<name>.INI"
    std::string ProfileTableFile; // "<name>.dt"
    std::string RunArchiveFolder; // "runs" beside the settings file
    bool InUserFolder = false;    // in the user's config folder, not beside the executable

    // The files beside the running executable when its folder is writable and not an installed
    // copy's; otherwise in the user's config folder, created when needed. An installed copy's
    // folder is a "bin" whose "../share/applications" holds the program's menu entry.
    static AppFiles ForThisExecutable();
    // The same rule for an executable at executablePath.
    static AppFiles ForExecutable(const std::string& executablePath);
    // Files named after executableName in folder (for tests and the writable-folder rule).
    static AppFiles InFolder(const std::string& folder, const std::string& executableFolder,
                             const std::string& executableName = "thermograph");
};
