/*
 * Ties together the analysis page's list of norm files, the analysis's norm and the settings
 * file's per-profile memory of norms. Every public path ends in Choose, which refreshes the page's
 * file list, reads the chosen file and hands the result, or none, to the analysis. The profile is
 * the text of the grid's current row in column 0. The norm folder is derived once from the
 * settings file.
 */
#include "app/window/NormChoice.h"

#include "analysis/NormLibrary.h"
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

NormChoice::NormChoice(AnalysisPage& page, AnalysisView& analysis, const GridModel& grid,
                       std::string settingsFile)
    : page(page), analysis(analysis), grid(grid), settingsFile(std::move(settingsFile)),
      folder(NormFolderOf(this->settingsFile)) {}

std::string NormChoice::ProfileName() const {
    const int row = grid.Row();
    // A fixed header row, a row past the end or a grid without columns gives no profile; e.g. with
    // one fixed row, row 0 yields "".
    if (row < grid.FixedRows() || row >= grid.RowCount() || grid.ColCount() == 0)
        return {};
    return grid.DisplayText(0, row);
}

std::string NormChoice::NormInForce() const {
    // The page's choice counts only while the analysis holds a norm.
    return analysis.Norm() ? page.ChosenNormFile() : std::string();
}

void NormChoice::Choose(const std::string& file) {
    page.ShowNormFiles(NormFileNames(folder), file);
    const std::string chosen = page.ChosenNormFile();
    std::optional<ProcessNorm> norm;
    try {
        // An empty choice leaves norm unset, so the analysis judges without one.
        if (!chosen.empty())
            norm = ReadNormFile(PathIn(folder, chosen));
    } catch (const ENormFileError&) {
        // The analysis goes on without a norm while the chosen file cannot be read; the error says why.
        analysis.SetNorm(std::nullopt);
        // The norm is cleared first, then the error goes on to the caller.
        throw;
    }
    analysis.SetNorm(norm);
}

void NormChoice::FollowRow() {
    // The remembered file is read anew from the settings file on each call.
    Choose(ProfileNormFile(IniFile(settingsFile), ProfileName()));
}

void NormChoice::ApplyChoice() {
    const std::string chosen = page.ChosenNormFile();
    IniFile settings(settingsFile);
    // The choice is stored before Choose, so it stays remembered even when reading the file then
    // throws.
    SetProfileNormFile(settings, ProfileName(), chosen);
    Choose(chosen);
}

void NormChoice::NewFromPreset(const std::string& presetFile) {
    for (const NormPreset& preset : NormPresets()) {
        // A preset name that matches none of the presets does nothing.
        if (preset.FileName == presetFile) {
            // The copy's file name is preselected, so ApplyChoice stores and reads the copy.
            page.ShowNormFiles(NormFileNames(folder), CopyPreset(preset, folder));
            ApplyChoice();
            return;
        }
    }
}

void NormChoice::SaveLimits(const ProcessNorm& edited) {
    const std::string chosen = page.ChosenNormFile();
    // With no file chosen, the edits are not written anywhere.
    if (chosen.empty())
        return;
    const std::string path = PathIn(folder, chosen);
    WriteNormFile(path, edited);
    // The norm is read back from the file rather than taken from edited, so the analysis judges by
    // what the file holds.
    analysis.SetNorm(ReadNormFile(path));
}
