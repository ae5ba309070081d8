/*
 * Lists the save formats with their filter labels and suffixes, and picks a path's format by its
 * extension, falling back to the chosen one. ChoiceOf and FormatForPath both search the one static
 * list.
 */
#include "curves/SaveFormat.h"

#include "base/FileNameText.h"
#include "base/UiText.h"

#include <algorithm>
#include <cctype>

namespace {

// The text after the file name's last dot; empty when it has none.
std::string_view Extension(const std::string& path) {
    const std::string_view name = FileNameOf(path);
    // For "a.b.csv" this gives "csv"; a name ending in a dot gives an empty extension, which
    // matches no suffix.
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

bool SameLetters(std::string_view a, std::string_view b) {
    // With both ranges given, std::equal also compares lengths, so "cs" does not match "csv".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

const std::vector<SaveFormatChoice>& SaveFormatChoices() {
    static const std::vector<SaveFormatChoice> choices = {
        {SaveFormat::CurveFile, UiText("SaveFormat", "曲线文件 (*.Ps)").Source, "Ps"},
        {SaveFormat::Csv, UiText("SaveFormat", "CSV (*.csv)").Source, "csv"},
        {SaveFormat::Png, UiText("SaveFormat", "PNG image (*.png)").Source, "png"},
        {SaveFormat::Svg, UiText("SaveFormat", "SVG image (*.svg)").Source, "svg"},
        {SaveFormat::PdfReport, UiText("SaveFormat", "PDF report (*.pdf)").Source, "pdf"},
    };
    return choices;
}

const SaveFormatChoice& ChoiceOf(SaveFormat format) {
    const auto& choices = SaveFormatChoices();
    return *std::find_if(choices.begin(), choices.end(),
                         [format](const SaveFormatChoice& choice) { return choice.Format == format; });
}

SaveFormat FormatForPath(const std::string& path, SaveFormat chosen) {
    const std::string_view extension = Extension(path);
    // The first matching suffix wins: "plot.PNG" gives Png whatever was chosen.
    for (const SaveFormatChoice& choice : SaveFormatChoices())
        if (SameLetters(extension, choice.Suffix))
            return choice.Format;
    return chosen;
}
