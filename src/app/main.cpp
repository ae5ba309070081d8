#include "app/cli/AnalyzeMode.h"
#include "app/cli/CommandLine.h"
#include "app/cli/ExportCommand.h"
#include "app/cli/PortCommand.h"
#include "app/window/AppFiles.h"
#include "app/window/Application.h"

#include "base/FormatSettings.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = RunAnalyzeModeIfAsked(argc, argv))
        return *status;
    if (const auto status = RunExportCommand(argc, argv))
        return *status;
    if (const auto status = RunPortCommand(argc, argv))
        return *status;
    if (const auto status = RunProgramOption(argc, argv))
        return *status;
    QApplication application(argc, argv);
    LoadFormatSettingsFromUserLocale();
    return RunMainWindow(AppFiles::ForThisExecutable());
}
