#include "app/cli/AnalyzeMode.h"

#include "analysis/AnalyzeCommand.h"
#include "app/window/AppFiles.h"
#include "base/FormatSettings.h"

#include <QCoreApplication>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

std::optional<int> RunAnalyzeModeIfAsked(int& argc, char* argv[]) {
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    if (!IsAnalyzeCommand(arguments))
        return std::nullopt;
    // A core application only: it finds the executable (and so the settings file) and needs no display.
    QCoreApplication application(argc, argv);
    // Curve files are read with the user's decimal separator, as the window's Open reads them.
    LoadFormatSettingsFromUserLocale();
    return RunAnalyzeCommand(arguments, AppFiles::ForThisExecutable().SettingsFile, std::cout, std::cerr);
}
