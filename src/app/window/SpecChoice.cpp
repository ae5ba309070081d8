#include "app/window/SpecChoice.h"

#include "analysis/SpecLibrary.h"
#include "app/window/AnalysisView.h"
#include "app/window/SpecPanel.h"
#include "base/IniFile.h"
#include "base/Utf8Path.h"
#include "profile/GridModel.h"

#include <utility>

namespace {

std::string PathIn(const std::string& folder, const std::string& file) {
    return (Utf8Path(folder) / Utf8Path(file)).u8string();
}

} // namespace

SpecChoice::SpecChoice(SpecPanel& panel, AnalysisView& analysis, const GridModel& grid,
                       std::string settingsFile)
    : panel(panel), analysis(analysis), grid(grid), settingsFile(std::move(settingsFile)),
      folder(SpecFolderOf(this->settingsFile)) {}

std::string SpecChoice::ProfileName() const {
    const int row = grid.Row();
    if (row < grid.FixedRows() || row >= grid.RowCount() || grid.ColCount() == 0)
        return {};
    return grid.DisplayText(0, row);
}

void SpecChoice::Choose(const std::string& file) {
    panel.ShowSpecFiles(SpecFileNames(folder), file);
    const std::string chosen = panel.ChosenFile();
    // The analysis goes on without a spec while the chosen file cannot be read; the error says why.
    analysis.SetSpec(std::nullopt);
    if (!chosen.empty())
        analysis.SetSpec(ReadSpecFile(PathIn(folder, chosen)));
}

void SpecChoice::FollowRow() {
    Choose(ProfileSpecFile(IniFile(settingsFile), ProfileName()));
}

void SpecChoice::ApplyChoice() {
    const std::string chosen = panel.ChosenFile();
    IniFile settings(settingsFile);
    SetProfileSpecFile(settings, ProfileName(), chosen);
    Choose(chosen);
}

void SpecChoice::NewFromPreset(const std::string& presetFile) {
    for (const SpecPreset& preset : SpecPresets()) {
        if (preset.FileName == presetFile) {
            panel.ShowSpecFiles(SpecFileNames(folder), CopyPreset(preset, folder));
            ApplyChoice();
            return;
        }
    }
}

void SpecChoice::SaveLimits() {
    const std::string chosen = panel.ChosenFile();
    if (chosen.empty() || !analysis.Spec())
        return;
    const std::string path = PathIn(folder, chosen);
    WriteSpecFile(path, panel.EditedSpec(*analysis.Spec()));
    analysis.SetSpec(ReadSpecFile(path));
}
