/*
 * Tests the save formats offered to the file dialog and FormatForPath. FormatForPath picks a
 * format from the extension of the typed path. It falls back to the format chosen by the dialog
 * filter when the extension names no format. Cases are table-driven through a parameterised test.
 */
#include "curves/SaveFormat.h"

#include <gtest/gtest.h>

namespace {

// The filters follow the dialog order, with the curve file first. ChoiceOf maps a format back to
// its entry, whose Suffix has no dot.
TEST(SaveFormat, TheDialogOffersTheCurveFileFirstAndEveryExport) {
    std::vector<std::string> filters;
    for (const SaveFormatChoice& choice : SaveFormatChoices())
        filters.push_back(choice.Filter);
    EXPECT_EQ(filters, (std::vector<std::string>{"曲线文件 (*.Ps)", "CSV (*.csv)", "PNG image (*.png)",
                                                 "SVG image (*.svg)", "PDF report (*.pdf)"}));
    EXPECT_EQ(ChoiceOf(SaveFormat::PdfReport).Suffix, "pdf");
}

struct PathCase {
    const char* path;
    SaveFormat chosen;
    SaveFormat expected;
};

class FormatOfPath : public testing::TestWithParam<PathCase> {};

// Extensions match in any case, as ".ps", ".Ps", ".PNG" and ".Svg" show. Only the file name's last
// extension counts, so "run.csv.txt" and a folder named "x.png" leave the filter's choice.
TEST_P(FormatOfPath, TheTypedExtensionWinsOverTheFilter) {
    EXPECT_EQ(FormatForPath(GetParam().path, GetParam().chosen), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FormatOfPath,
    testing::Values(PathCase{"/a/run.Ps", SaveFormat::Csv, SaveFormat::CurveFile},
                    PathCase{"/a/run.csv", SaveFormat::Png, SaveFormat::Csv},
                    PathCase{"/a/run.PNG", SaveFormat::CurveFile, SaveFormat::Png},
                    PathCase{"/a/run.Svg", SaveFormat::PdfReport, SaveFormat::Svg},
                    PathCase{"/a/run.pdf", SaveFormat::CurveFile, SaveFormat::PdfReport},
                    PathCase{"/a/run.ps", SaveFormat::Png, SaveFormat::CurveFile},
                    // An extension of no format, or none at all, leaves the filter's choice.
                    PathCase{"/a/run.txt", SaveFormat::Csv, SaveFormat::Csv},
                    PathCase{"/a/run", SaveFormat::Svg, SaveFormat::Svg},
                    PathCase{"/a/x.png/run", SaveFormat::Csv, SaveFormat::Csv},
                    PathCase{"/a/run.csv.txt", SaveFormat::Png, SaveFormat::Png}));

} // namespace
