#include "app/chart/ChartPrinter.h"
#include "analysis/CurveAnalysis.h"
#include "app/chart/ChartView.h"
#include "app/chart/RunReportPdf.h"
#include "app/cli/ExportChecks.h"
#include "app/support/AppTestSupport.h"
#include "base/Exception.h"

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Seconds in a day. Times are added in days.
constexpr double Day = 86400;

// A chart as on the screen, printed to a PDF file on A4.
class ChartPrinterTest : public testing::Test {
protected:
    void SetUp() override {
        ShowLikeTheWindow(chart);
        for (int second = 1; second <= 300; ++second)
            chart.Data().AddPoint(0, second / Day, 25 + second);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(PdfPath());
        PreparePrinter(printer);
    }

    QString PdfPath() const { return folder.filePath(QStringLiteral("chart.pdf")); }

    // EXPECT is used rather than ASSERT because ASSERT cannot be used in a function that returns a
    // value. A file that fails to open gives an empty array.
    QByteArray Pdf() const {
        QFile file(PdfPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir folder;
    ChartView chart;
    // With HighResolution, resolution() and the page sizes are in fine printer pixels, not screen
    // pixels.
    QPrinter printer{QPrinter::HighResolution};
};

TEST_F(ChartPrinterTest, PrintsOneLandscapePageWithTheChartScaledIntoOneInchMargins) {
    // PrintChartTo returns the rectangle, in printer pixels, that the chart was drawn into.
    const QRect target = PrintChartTo(chart, printer);

    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.docName(), "Velmora Profiles");
    // One inch in printer pixels. The margins are measured in these units.
    const int inch = printer.resolution();
    const int pageWidth = printer.width();
    const int pageHeight = printer.height();
    EXPECT_GT(pageWidth, pageHeight);
    // A4 across: 11.69 by 8.27 inches.
    EXPECT_NEAR(pageWidth / double(inch), 297 / 25.4, 0.01);
    EXPECT_NEAR(pageHeight / double(inch), 210 / 25.4, 0.01);

    // The chart starts one inch in from the page's top-left corner.
    EXPECT_EQ(target.topLeft(), QPoint(inch, inch));
    EXPECT_LE(target.right(), pageWidth - inch);
    EXPECT_LE(target.bottom(), pageHeight - inch);
    // The 610 by 364 chart is scaled by the smaller of the two fits, which keeps its shape. Inside
    // one-inch margins, A4 landscape leaves about 9.69 by 6.27 inches. The width fit of 9.69 / 610
    // is the smaller, so the chart fills the width and is about 5.78 inches high.
    const double scale = std::min(double(pageWidth - 2 * inch) / 610, double(pageHeight - 2 * inch) / 364);
    EXPECT_EQ(target.width(), std::lround(610 * scale));
    EXPECT_EQ(target.height(), std::lround(364 * scale));

    const QByteArray pdf = Pdf();
    // Page objects are counted as "/Type /Page" followed by a newline, a carriage return or a
    // space, so "/Type /Pages" is not counted.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1)
        << "one page";
    // "/MediaBox [0 0 width height]" in points.
    const int mediaBox = pdf.indexOf("/MediaBox [0 0 ");
    ASSERT_GE(mediaBox, 0);
    // The 15 bytes skipped are "/MediaBox [0 0 ", which leaves "width height" before the "]".
    const QList<QByteArray> size = pdf.mid(mediaBox + 15, 40).split(']').front().split(' ');
    ASSERT_EQ(size.size(), 2);
    EXPECT_GT(size[0].toDouble(), size[1].toDouble()) << "a landscape page";
    // 297 mm is about 841.9 points.
    EXPECT_NEAR(size[0].toDouble(), 297 / 25.4 * 72, 1);
}

TEST_F(ChartPrinterTest, AFailureIsReportedWithItsPrefixAndLeavesTheChart) {
    // A folder that does not exist stops the printer from starting.
    const QString unwritable = folder.filePath(QStringLiteral("no-such-folder/chart.pdf"));
    printer.setOutputFileName(unwritable);
    try {
        PrintChartTo(chart, printer);
        ADD_FAILURE() << "no error";
    } catch (const EPrintError& error) {
        EXPECT_EQ(error.Message(), "Error Printing : Cannot start printing on " + unwritable.toStdString());
    }
    // A failed print leaves all 300 points on the chart.
    EXPECT_EQ(chart.Data().PointCount(0), 300);
    // The chart's repaint is not left held: a new point repaints at once.
    int repaints = 0;
    chart.Data().SetChangeHandler([&] { ++repaints; });
    chart.Data().AddPoint(0, 301 / Day, 25);
    // The change handler runs exactly once for the new point.
    EXPECT_EQ(repaints, 1);
}

// The report's page goes to the chart's printer as the PDF report has it; a failure says where.
TEST_F(ChartPrinterTest, TheReportPrintsOnOnePageAndAFailureNamesThePrinter) {
    const RunReport report =
        RunReportOf("", std::nullopt, AnalyzeChart(chart.Data(), AnalysisThresholds{}), nullptr, -1);
    PrintRunReportTo(chart, report, printer);
    const QString text = PdfText(PdfPath());
    for (const char* expected : {"Run ", "File (not saved)", "Analysis: Liquidus 217", "Peak difference"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in\n" << text.toStdString();
    // The report must fit on exactly one page.
    EXPECT_TRUE(PdfInfo(PdfPath()).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));

    const QString unwritable = folder.filePath(QStringLiteral("no-such-folder/report.pdf"));
    printer.setOutputFileName(unwritable);
    try {
        PrintRunReportTo(chart, report, printer);
        ADD_FAILURE() << "no error";
    } catch (const EPrintError& error) {
        EXPECT_EQ(error.Message(), "Error Printing : Cannot start printing on " + unwritable.toStdString());
    }
}

// The page as pixels, 72 to the inch: what was drawn lies inside the margins and fills the
// printed rectangle.
TEST_F(ChartPrinterTest, TheDrawnChartLiesInsideTheMargins) {
    // gs on the PATH renders the PDF. Without it the test is skipped.
    const QString renderer = QStandardPaths::findExecutable(QStringLiteral("gs"));
    if (renderer.isEmpty())
        GTEST_SKIP() << "no PDF renderer (gs) installed";
    const QRect target = PrintChartTo(chart, printer);
    // Converts printer pixels to points, since gs is asked to render at 72 dots to the inch.
    const double toPoints = 72.0 / printer.resolution();

    const QString png = folder.filePath(QStringLiteral("page.png"));
    QProcess gs;
    gs.start(renderer, {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                        QStringLiteral("-sDEVICE=png16m"), QStringLiteral("-r72"),
                        QStringLiteral("-sOutputFile=") + png, PdfPath()});
    // Waits up to 60 s for gs to finish.
    ASSERT_TRUE(gs.waitForFinished(60000));
    ASSERT_EQ(gs.exitCode(), 0) << gs.readAllStandardError().toStdString();
    const QImage page(png);
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height());

    // The bounding box of every pixel that is not white.
    QRect drawn;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixelColor(x, y) != QColor(Qt::white))
                drawn |= QRect(x, y, 1, 1);
    ASSERT_FALSE(drawn.isEmpty());
    // 72 points is the one-inch margin. One pixel of slack allows for rounding at the edge.
    EXPECT_GE(drawn.left(), 72 - 1);
    EXPECT_GE(drawn.top(), 72 - 1);
    EXPECT_LE(drawn.right(), page.width() - 72);
    EXPECT_LE(drawn.bottom(), page.height() - 72);
    // The chart's plot area and axes reach close to the edges of the printed rectangle.
    EXPECT_NEAR(drawn.right(), target.right() * toPoints, 12);
    EXPECT_NEAR(drawn.bottom(), target.bottom() * toPoints, 12);
}

} // namespace
