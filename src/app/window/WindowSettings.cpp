/*
 * Opens the settings file once as an IniFile and writes the snapshot's fields into it; nothing is
 * read from the window here.
 */
#include "app/window/WindowSettings.h"

#include "analysis/AnalysisSettings.h"
#include "app/runs/RunInfoSettings.h"
#include "base/IniFile.h"

void WriteWindowSettings(const std::string& path, const WindowSettings& settings) {
    IniFile file(path);
    file.WriteInteger("Set", "XMax", settings.XMax);
    file.WriteInteger("Set", "YMax", settings.YMax);
    file.WriteInteger("Set", "LineWidth", settings.LineWidth);
    WriteAnalysisThresholds(file, settings.Thresholds, settings.KeptThresholdKeys);
    // An empty Language writes no key at all.
    if (!settings.Language.empty())
        file.WriteString("Set", "Language", settings.Language);
    WriteRememberedEntry(file, settings.Remembered);
}
