#include "app/AppFiles.h"
#include "app/Application.h"

#include "base/FormatSettings.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    LoadFormatSettingsFromUserLocale();
    return RunMainWindow(AppFiles::ForThisExecutable());
}
