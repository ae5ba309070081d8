#pragma once

#include <string>
#include <vector>

// A norm the program ships: its file name in the norm folder and the file's text, each figure
// with a comment naming where its limits come from.
struct NormPreset {
    std::string FileName;
    std::string Text;
};

// SAC305, Sn63Pb37 and SnBi58, in that order.
const std::vector<NormPreset>& NormPresets();
