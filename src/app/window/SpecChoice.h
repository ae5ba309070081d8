#pragma once

#include "analysis/SpecFile.h"

#include <string>

class AnalysisPage;
class AnalysisView;
class GridModel;

// Which spec the analysis judges against: the files of the spec folder beside the settings file,
// the one each profile row remembers (the settings file's "ProfileSpecs"), new specs copied from
// the presets and the limits editor's saves. Failures raise the core's errors for the window's
// error box.
class SpecChoice {
public:
    SpecChoice(AnalysisPage& page, AnalysisView& analysis, const GridModel& grid, std::string settingsFile);

    // The grid's current row's spec, chosen on the page and judged against.
    void FollowRow();
    // The page's choice: remembered for the current row and judged against.
    void ApplyChoice();
    // Copies the preset of that file name into the folder and chooses the copy.
    void NewFromPreset(const std::string& presetFile);
    // Saves the edited spec into the chosen spec's file (atomically, its comments kept) and judges
    // against it.
    void SaveLimits(const ProcessSpec& edited);

private:
    void Choose(const std::string& file);
    std::string ProfileName() const;

    AnalysisPage& page;
    AnalysisView& analysis;
    const GridModel& grid;
    const std::string settingsFile;
    const std::string folder;
};
