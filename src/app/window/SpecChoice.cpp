/*
 * Connects the spec folder, the settings file and the profile grid to the analysis. Every method
 * but SaveLimits ends in Choose, which refills the page's file list, reads the chosen file and
 * hands the spec, or none, to the analysis view. The current profile's name is the first column of
 * the grid's current row, and its remembered file lives in the settings file.
 */
#include "app/window/SpecChoice.h"

#include "analysis/SpecLibrary.h"
#include "app/window/AnalysisPage.h"
#include "app/window/AnalysisView.h"
#include "base/IniFile.h"
#include "base/Utf8Path.h"
#include "profile/GridModel.h"

#include <utility>

namespace {

std::string PathIn(const std::string& folder, const std::string& file) {
    return (Utf8Path(folder) / Utf8Path(file)).u8string();
}

} // namespace

SpecChoice::SpecChoice(AnalysisPage& page, AnalysisView& analysis, const GridModel& grid,
                       std::string settingsFile)
    : page(page), analysis(analysis), grid(grid), settingsFile(std::move(settingsFile)),
      folder(SpecFolderOf(this->settingsFile)) {}

std::string SpecChoice::ProfileName() const {
    const int row = grid.Row();
    // Fixed header rows, a row past the end or a grid with no columns give an empty profile name.
    if (row < grid.FixedRows() || row >= grid.RowCount() || grid.ColCount() == 0)
        return {};
    return grid.DisplayText(0, row);
}

void SpecChoice::Choose(const std::string& file) {
    page.ShowSpecFiles(SpecFileNames(folder), file);
    const std::string chosen = page.ChosenSpecFile();
    std::optional<ProcessSpec> spec;
    try {
        // An empty choice reads nothing, so the analysis is given no spec.
        if (!chosen.empty())
            spec = ReadSpecFile(PathIn(folder, chosen));
    } catch (const ESpecFileError&) {
        // The analysis goes on without a spec while the chosen file cannot be read; the error says why.
        analysis.SetSpec(std::nullopt);
        throw;
    }
    analysis.SetSpec(spec);
}

void SpecChoice::FollowRow() {
    Choose(ProfileSpecFile(IniFile(settingsFile), ProfileName()));
}

void SpecChoice::ApplyChoice() {
    const std::string chosen = page.ChosenSpecFile();
    IniFile settings(settingsFile);
    // The choice is saved for the profile before it is read, so a file that fails to read is still
    // remembered for the row.
    SetProfileSpecFile(settings, ProfileName(), chosen);
    Choose(chosen);
}

void SpecChoice::NewFromPreset(const std::string& presetFile) {
    // A preset name that matches none does nothing.
    for (const SpecPreset& preset : SpecPresets()) {
        if (preset.FileName == presetFile) {
            // The copy's file name becomes the page's choice, which ApplyChoice then saves for the
            // current row and reads.
            page.ShowSpecFiles(SpecFileNames(folder), CopyPreset(preset, folder));
            ApplyChoice();
            return;
        }
    }
}

void SpecChoice::SaveLimits(const ProcessSpec& edited) {
    const std::string chosen = page.ChosenSpecFile();
    // Without a chosen file there is nowhere to save, and the edit is dropped.
    if (chosen.empty())
        return;
    const std::string path = PathIn(folder, chosen);
    WriteSpecFile(path, edited);
    // The saved file is read back, so the analysis judges against what the file now holds.
    analysis.SetSpec(ReadSpecFile(path));
}
