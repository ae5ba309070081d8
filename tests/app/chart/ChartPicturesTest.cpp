/*
 * Tests that turn a recorded chart into PNG and SVG pictures and into one-page PDF run reports.
 * The fixture shows a ChartView like the window does, fills both lines with 300 seconds of points
 * and turns the cursor on. Each export test can then check that the cursor's hint, visible on the
 * screen, is left out of the picture and is back on the screen afterwards. RunReportPdfTest adds a
 * profile grid, loaded from the test data and laid out. It builds reports with RunReportOf from a
 * file name, an optional start time, the chart's analysis, the grid and a number. The PDF contents
 * are read back through PdfInfo, PdfText, PdfPage and PdfImageCount.
 */
#include "app/chart/ChartPictures.h"

#include "analysis/CurveAnalysis.h"
#include "app/chart/ChartCursor.h"
#include "app/chart/ChartView.h"
#include "app/chart/RunReportPdf.h"
#include "app/cli/ExportChecks.h"
#include "app/support/AppTestSupport.h"
#include "base/Exception.h"
#include "profile/GridFile.h"
#include "profile/GridModel.h"
#include "profile/ProfileLayout.h"
#include "support/SaveFailureCheck.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Seconds in a day. Times are added in days.
constexpr double Day = 86400;
// The pen colours of the chart's two lines. The SVG test looks for the same values written as hex.
const QColor Line1Color(0, 132, 0);
const QColor Line2Color(221, 0, 0);
// The background of the cursor's hint.
const QColor HintColor(255, 255, 225);

// A recorded chart as the window shows it, with the cursor on.
class ChartPicturesTest : public testing::Test {
protected:
    void SetUp() override {
        ShowLikeTheWindow(chart);
        for (int second = 1; second <= 300; ++second) {
            chart.Data().AddPoint(0, second / Day, 25 + second * 0.8);
            chart.Data().AddPoint(1, second / Day, 25 + 100 * std::sin(second / 50.0) + 100);
        }
        // The cursor is turned on so that each export can show that the hint is left out.
        chart.Cursor().SetVisible(true);
    }

    // Grabs the whole widget, so the cursor's hint is included when it shows.
    QImage OnScreen() { return chart.grab().toImage(); }

    TempFolder folder;
    ChartView chart;
};

TEST_F(ChartPicturesTest, ThePngIsTwiceTheChartsSizeWithItsLinesAndWithoutTheCursor) {
    ASSERT_GT(PixelsOfColor(OnScreen(), HintColor), 0) << "the cursor's hint shows on the screen";
    // At twice the chart's size the PNG is 1220 by 728, so the chart on the screen is 610 by 364.
    const QImage png = QImage::fromData(ChartPng(chart, chart.size() * 2), "PNG");
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(1220, 728));
    EXPECT_GT(PixelsOfColor(png, Line1Color), 300);
    EXPECT_GT(PixelsOfColor(png, Line2Color), 300);
    EXPECT_EQ(PixelsOfColor(png, HintColor), 0);
    // The export must put the cursor back once it is done.
    EXPECT_GT(PixelsOfColor(OnScreen(), HintColor), 0) << "the cursor is back on the screen";
}

TEST_F(ChartPicturesTest, SavingAPngWritesTheFileAtTheAskedSize) {
    const std::string path = folder.File("chart.png");
    SaveChartPng(chart, path, QSize(1600, 900));
    EXPECT_EQ(QImage(QString::fromStdString(path), "PNG").size(), QSize(1600, 900));
    // With no size given, the PNG comes out at twice the chart's size.
    SaveChartPng(chart, path);
    EXPECT_EQ(QImage(QString::fromStdString(path), "PNG").size(), chart.size() * 2);
}

TEST_F(ChartPicturesTest, TheSvgIsAVectorPictureOfTheChartsSize) {
    const QByteArray svg = ChartSvg(chart, chart.size());
    QXmlStreamReader xml(svg);
    int lines = 0;
    // Counts only path and polyline elements. More than 10 of them means the chart is drawn as
    // vector shapes.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            (xml.name() == QLatin1String("path") || xml.name() == QLatin1String("polyline")))
            ++lines;
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(lines, 10);
    const QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    // The view box is exactly the chart's size in pixels, from the origin.
    EXPECT_EQ(renderer.viewBox(), QRect(QPoint(0, 0), chart.size()));
    EXPECT_TRUE(svg.contains("#008400")) << "line 1's colour";
    EXPECT_TRUE(svg.contains("#dd0000")) << "line 2's colour";
    EXPECT_TRUE(svg.contains(">Thermograpt")) << "the title as text";
    // #ffffe1 is HintColor written in hex.
    EXPECT_FALSE(svg.contains("#ffffe1")) << "no cursor hint";
}

TEST_F(ChartPicturesTest, AFileThatCannotBeCreatedIsReportedAndTheOldOneStays) {
    folder.Write("old.png", "kept");
    const std::string target = folder.File("sub.svg");
    // A directory at the target path makes creating the file fail with the system's "Is a
    // directory".
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(target)));
    ExpectSaveCannotCreate([&] { SaveChartSvg(chart, target); }, target, "Is a directory");
    EXPECT_TRUE(QFileInfo(QString::fromStdString(target)).isDir());
    // Only the old old.png is left in the folder, so no partial or temporary file stays behind.
    EXPECT_EQ(QDir(QString::fromStdString(folder.Path())).entryList(QDir::Files), QStringList{"old.png"});
}

class RunReportPdfTest : public ChartPicturesTest {
protected:
    void SetUp() override {
        // The base SetUp runs first, so the chart holds its points and shows its cursor before the
        // grid is loaded. A fatal failure in SetUp stops the test body from running.
        ChartPicturesTest::SetUp();
        ASSERT_TRUE(LoadGridFile(grid, TEST_DATA_DIR "/ProfileExample.dt"));
        ApplyProfileLayout(grid);
    }

    QString SavedReport(const RunReport& report) {
        // Every call writes the same report.pdf in the folder, so a later report replaces an
        // earlier one.
        const std::string path = folder.File("report.pdf");
        SaveRunReportPdf(chart, report, path);
        return QString::fromStdString(path);
    }

    // The chart's analysis at the default thresholds.
    CurveAnalysis Analysis() const { return AnalyzeChart(chart.Data(), AnalysisThresholds{}); }

    GridModel grid;
};

TEST_F(RunReportPdfTest, OneA4LandscapePageWithHeaderChartAndProfile) {
    // An empty file whose name gives the run's date and time. RunReportOf takes the run time from
    // the name.
    folder.Write("2026-12-13_04-40-38.Ps", "");
    const RunReport report =
        RunReportOf(folder.File("2026-12-13_04-40-38.Ps"), std::nullopt, Analysis(), &grid, 1);
    const QString pdf = SavedReport(report);

    const QString info = PdfInfo(pdf);
    // 842 by 595 points is A4 in landscape.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+842 x 595 pts \\(A4\\)")))
        << info.toStdString();

    const QString text = PdfText(pdf);
    for (const char* expected :
         {"Thermograph", "Run 2026-12-13 04:40:38", "File 2026-12-13_04-40-38.Ps", "Profile Meter Data",
          "Thermograpt", "Line1", "Line2", "Segment", "Rate (", "Level (", "Time (min)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in\n" << text.toStdString();
    // The profile's values in the row of the segments' rates.
    const QString rates = text.section(QStringLiteral("Rate ("), 1).section(QLatin1Char('\n'), 0, 0);
    // The expected rates are the grid's column-1 cells at rows 1, 4, 7 and so on up to 22, that is
    // 3 * segment - 2 for segments 1 to 8.
    QStringList expectedRates;
    for (int segment = 1; segment <= 8; ++segment)
        expectedRates << QString::fromStdString(grid.DisplayText(3 * segment - 2, 1));
    // The text after the row label's closing parenthesis, with its whitespace collapsed, must
    // equal those cells joined by single spaces.
    EXPECT_EQ(rates.section(QLatin1Char(')'), 1).simplified(), expectedRates.join(QLatin1Char(' ')));
    EXPECT_FALSE(text.contains(QStringLiteral("Value X"))) << "no cursor hint";

    // The analysis table: Line1 rises 0.8 ℃ a second from 25.8 to its peak of 265 at 300 s, so
    // it is above the liquidus of 217 from 240 s on.
    const QString analysis = text.section(QStringLiteral("Analysis: "), 1);
    EXPECT_TRUE(analysis.startsWith(QStringLiteral("Liquidus 217"))) << text.toStdString();
    const auto rowOf = [&](const QString& label) {
        return analysis.section(label, 1).section(QLatin1Char('\n'), 0, 0).simplified();
    };
    EXPECT_TRUE(rowOf(QString::fromUtf8("Peak (℃)")).startsWith(QStringLiteral("265.0 ")))
        << text.toStdString();
    // 60.0 is 300 s minus 240 s, the time Line1 spends above the liquidus.
    EXPECT_TRUE(rowOf(QStringLiteral("Time above liquidus (s)")).startsWith(QStringLiteral("60.0 ")))
        << text.toStdString();
    EXPECT_TRUE(analysis.contains(QStringLiteral("Peak difference"))) << text.toStdString();
}

TEST_F(RunReportPdfTest, TheChartIsDrawnAsVectors) {
    const QString pdf = SavedReport(RunReportOf("", std::nullopt, Analysis(), &grid, 1));
    // The PDF holds no embedded images, so the chart is drawn as vectors.
    EXPECT_EQ(PdfImageCount(pdf), 0);
    const QImage page = PdfPage(pdf, 100);
    // The rendered page is wider than it is tall: landscape.
    EXPECT_GT(page.width(), page.height());
    EXPECT_GT(PixelsOfColor(page, Line1Color), 200);
    EXPECT_GT(PixelsOfColor(page, Line2Color), 200);
    EXPECT_EQ(PixelsOfColor(page, HintColor), 0);
}

// The chart takes the page's width (beside its axis and legend, the plot area takes more than
// 70 % of it), with titled axes; the peak difference stands under the analysis table.
TEST_F(RunReportPdfTest, TheChartSpansThePageWithTitledAxesAndThePeakDifferenceIsUnderTheTable) {
    const QString pdf = SavedReport(RunReportOf("", std::nullopt, Analysis(), &grid, 1));
    const QImage page = PdfPage(pdf, 72);
    // The bounding box of every pixel in the canvas background grey 234, 234, 234 gives the plot
    // area's extent on the page.
    QRect plotArea;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixelColor(x, y) == QColor(234, 234, 234))
                plotArea |= QRect(x, y, 1, 1);
    EXPECT_GT(plotArea.width(), page.width() * 0.7) << plotArea.width() << " of " << page.width();
    // The plot area must be more than twice as wide as it is high.
    EXPECT_GT(plotArea.width(), plotArea.height() * 2);

    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Time (mm:ss)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Temperature ("))) << text.toStdString();
    // The rest of the "Peak difference" line must hold the value part of the table's note, which
    // is everything after the note's first ": ".
    const QString difference =
        text.section(QStringLiteral("Peak difference"), 1).section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(difference.contains(QStringLiteral("): ") +
                                    QString::fromStdString(AnalysisReportTable(Analysis()).Note->Filled())
                                        .section(QStringLiteral(": "), 1)))
        << text.toStdString();
    // The chart's own time axis has no title on the screen, after the report as before.
    EXPECT_TRUE(chart.axisTitle(QwtPlot::xBottom).isEmpty());
}

TEST_F(RunReportPdfTest, TheRunTimeIsTheRecordingsStartElseTheArchiveNameElseTheFileElseNow) {
    // With no start time, the date pattern in the file's name gives the run time, even for a path
    // under /runs.
    EXPECT_EQ(RunReportOf("/runs/2025-06-30_23-59-01.Ps", std::nullopt, Analysis(), nullptr, -1).RunTime,
              "2025-06-30 23:59:01");

    folder.Write("run.Ps", "");
    QFile file(QString::fromStdString(folder.File("run.Ps")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // When the name holds no date, the file's modification time is used instead.
    ASSERT_TRUE(
        file.setFileTime(QDateTime(QDate(2024, 2, 29), QTime(8, 9, 10)), QFileDevice::FileModificationTime));
    file.close();
    const RunReport saved = RunReportOf(folder.File("run.Ps"), std::nullopt, Analysis(), nullptr, -1);
    EXPECT_EQ(saved.RunTime, "2024-02-29 08:09:10");
    EXPECT_EQ(saved.CurveFileName, "run.Ps");
    // Without a grid the profile name is empty, and the report has only the analysis table.
    EXPECT_EQ(saved.ProfileName, "");
    ASSERT_EQ(saved.Tables.size(), 1u) << "the analysis only";

    // With no file, the run time is now. RunTime has no milliseconds, so the lower bound drops to
    // the whole second, and one second of slack allows for the clock ticking over.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const RunReport recorded = RunReportOf("", std::nullopt, Analysis(), &grid, 1);
    const QDateTime at =
        QDateTime::fromString(QString::fromStdString(recorded.RunTime), "yyyy-MM-dd HH:mm:ss");
    EXPECT_GE(at, before.addMSecs(-before.time().msec()));
    EXPECT_LE(at, QDateTime::currentDateTime());
    EXPECT_EQ(recorded.CurveFileName, "");
    // The profile name keeps the grid's trailing spaces.
    EXPECT_EQ(recorded.ProfileName, "Meter Data  ");
    ASSERT_EQ(recorded.Tables.size(), 2u) << "the analysis and the profile";

    // A recording the program made knows its start, saved or not, archive or not.
    const std::time_t start = QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9)).toSecsSinceEpoch();
    for (const std::string& file :
         {std::string(), folder.File("run.Ps"), std::string("/runs/2025-06-30_23-59-01.Ps")})
        EXPECT_EQ(RunReportOf(file, start, Analysis(), nullptr, -1).RunTime, "2023-05-06 07:08:09") << file;
}

} // namespace
