#pragma once

#include "analysis/NormFile.h"

#include <string>

class AnalysisPage;
class AnalysisView;
class GridModel;

// Which norm the analysis judges against: the files of the norm folder beside the settings file,
// the one each profile row remembers (the settings file's "ProfileNorms"), new norms copied from
// the presets and the limits editor's saves. Failures raise the core's errors for the window's
// error box.
class NormChoice {
public:
    NormChoice(AnalysisPage& page, AnalysisView& analysis, const GridModel& grid, std::string settingsFile);

    // The grid's current row's norm, chosen on the page and judged against.
    void FollowRow();
    // The page's choice: remembered for the current row and judged against.
    void ApplyChoice();
    // Copies the preset of that file name into the folder and chooses the copy.
    void NewFromPreset(const std::string& presetFile);
    // Saves the edited norm into the chosen norm's file (atomically, its comments kept) and judges
    // against it.
    void SaveLimits(const ProcessNorm& edited);
    // The name of the grid's current row (the profile); empty without one.
    std::string ProfileName() const;
    // The file of the norm judged against; empty when none applies.
    std::string NormInForce() const;

private:
    void Choose(const std::string& file);

    AnalysisPage& page;
    AnalysisView& analysis;
    const GridModel& grid;
    const std::string settingsFile;
    const std::string folder;
};
