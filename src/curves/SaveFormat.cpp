#include "curves/SaveFormat.h"

#include <algorithm>
#include <cctype>

namespace {

// The last path component, separators of both systems counted.
std::string LastComponent(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// The text after the last component's last dot; empty when it has none.
std::string Extension(const std::string& path) {
    const std::string name = LastComponent(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool SameLetters(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

const std::vector<SaveFormatChoice>& SaveFormatChoices() {
    static const std::vector<SaveFormatChoice> choices = {
        {SaveFormat::CurveFile, "曲线文件 (*.Ps)", "Ps"},     {SaveFormat::Csv, "CSV (*.csv)", "csv"},
        {SaveFormat::Png, "PNG image (*.png)", "png"},        {SaveFormat::Svg, "SVG image (*.svg)", "svg"},
        {SaveFormat::PdfReport, "PDF report (*.pdf)", "pdf"},
    };
    return choices;
}

const SaveFormatChoice& ChoiceOf(SaveFormat format) {
    const auto& choices = SaveFormatChoices();
    return *std::find_if(choices.begin(), choices.end(),
                         [format](const SaveFormatChoice& choice) { return choice.Format == format; });
}

SaveFormat FormatForPath(const std::string& path, SaveFormat chosen) {
    const std::string extension = Extension(path);
    for (const SaveFormatChoice& choice : SaveFormatChoices())
        if (SameLetters(extension, choice.Suffix))
            return choice.Format;
    return chosen;
}

std::string WithDefaultSuffix(const std::string& path, const std::string& suffix) {
    if (LastComponent(path).find('.') != std::string::npos)
        return path;
    return path + "." + suffix;
}
