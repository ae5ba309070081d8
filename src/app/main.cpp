#include "app/AnalyzeMode.h"
#include "app/AppFiles.h"
#include "app/Application.h"
#include "app/ExportCommand.h"

#include "base/FormatSettings.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = RunAnalyzeModeIfAsked(argc, argv))
        return *status;
    if (const auto status = RunExportCommand(argc, argv))
        return *status;
    QApplication application(argc, argv);
    LoadFormatSettingsFromUserLocale();
    return RunMainWindow(AppFiles::ForThisExecutable());
}
