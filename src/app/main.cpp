/*
 * Tries each command-line mode in turn; a mode returns a status only when the arguments ask for
 * it, and the first status returned becomes the exit code. Only when none answers does it build
 * the Qt application, load number formats from the user's locale and run the main window.
 */
#include "app/cli/AnalyzeMode.h"
#include "app/cli/CatalogueCommand.h"
#include "app/cli/CommandLine.h"
#include "app/cli/ExportCommand.h"
#include "app/cli/PortCommand.h"
#include "app/cli/ProcessConsole.h"
#include "app/window/AppFiles.h"
#include "app/window/Application.h"

#include "base/FormatSettings.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Every argument asks for a command-line mode (or for the usage): the window takes none.
    if (argc > 1)
        UseParentConsole();
    Utf8Arguments arguments(argc, argv);
    if (const std::optional<int> status = RunAnalyzeModeIfAsked(arguments.Count(), arguments.Values()))
        return *status;
    if (const auto status = RunExportCommand(arguments.Count(), arguments.Values()))
        return *status;
    if (const auto status = RunPortCommand(arguments.Count(), arguments.Values()))
        return *status;
    if (const auto status = RunCatalogueCommand(arguments.Count(), arguments.Values()))
        return *status;
    if (const auto status = RunProgramOption(arguments.Count(), arguments.Values()))
        return *status;
    // The QApplication is built only after every command-line mode has declined, so those modes
    // run without one.
    QApplication application(argc, argv);
    LoadFormatSettingsFromUserLocale();
    return RunMainWindow(AppFiles::ForThisExecutable());
}
