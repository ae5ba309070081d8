#pragma once

#include <string>
#include <vector>

// What Save can write: the curve file, or one of the exports a user takes elsewhere.
enum class SaveFormat { CurveFile, Csv, Png, Svg, PdfReport };

struct SaveFormatChoice {
    SaveFormat Format;
    std::string Filter; // as the Save dialog lists it, translated in the context "SaveFormat"
    std::string Suffix; // without the dot
};

// The Save dialog's choices in the order it offers them, the curve file first.
const std::vector<SaveFormatChoice>& SaveFormatChoices();
const SaveFormatChoice& ChoiceOf(SaveFormat format);

// The format a path is saved in: the one its extension names, letter case aside, else
// the chosen one.
SaveFormat FormatForPath(const std::string& path, SaveFormat chosen);
