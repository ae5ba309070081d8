/*
 * Runs the real executable on export modes (--export-csv, --export-png, --export-svg, --report) in
 * an environment with no display and checks the written files and messages. A TempFolder per test
 * holds the outputs; PNGs are checked by size and pixel colour, SVGs through QSvgRenderer or their
 * text, and PDFs through the poppler helpers. Parameterised suites run the same bad-input,
 * non-regular output and usage checks for each mode.
 */
#include "app/cli/ExportChecks.h"
#include "app/support/AppTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>

namespace {

struct Outcome {
    // -1 until the process has ended and its code is read.
    int exitCode = -1;
    QString standardError;
};

// The real executable as a user runs it on a machine without a display. The platform
// asked for is one that needs a display: a mode that made a GUI object without choosing
// the offscreen platform itself would fail.
Outcome RunThermograph(const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // As a cron job or a fresh login would run it: Qt has no runtime folder to complain about.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(THERMOGRAPH_PATH), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    // A crash or the 60 s timeout fails here, with stderr shown.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << process.readAllStandardError().toStdString();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

QString Fixture(const char* name) {
    return QStringLiteral(TEST_DATA_DIR "/") + QLatin1String(name);
}

class ExportCommandTest : public testing::Test {
protected:
    // A path inside this test's temporary folder, as a QString for the command line.
    QString Out(const char* name) const { return QString::fromStdString(folder.File(name)); }
    TempFolder folder;
};

TEST_F(ExportCommandTest, CsvWritesTheTableWithoutAnyGuiObject) {
    const Outcome run = RunThermograph({"--export-csv", Fixture("CurveThreeSeconds.Ps"), Out("run.csv")});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError, "");
    // The exact bytes: the header with units, a comma between fields and CR LF at the end of every
    // row.
    EXPECT_EQ(folder.Read("run.csv"),
              "\xEF\xBB\xBFTime (s),Line1 (℃),Line2 (℃)\r\n1,25,24\r\n2,26,25\r\n3,28,27\r\n");
}

TEST_F(ExportCommandTest, PngHasTwiceTheChartsDesignSizeOrTheAskedOne) {
    Outcome run = RunThermograph({"--export-png", Fixture("CurveThreeSeconds.Ps"), Out("run.png")});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError, "") << "a command-line run prints only its own output";
    // Twice the SVG's 610 × 364 design size: 1220 × 728.
    EXPECT_EQ(QImage(Out("run.png"), "PNG").size(), QSize(1220, 728));

    run = RunThermograph(
        {"--export-png", Fixture("CurveThreeSeconds.Ps"), Out("big.png"), "--size", "1600x900"});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QImage big(Out("big.png"), "PNG");
    EXPECT_EQ(big.size(), QSize(1600, 900));
    // At least 50 pixels of Line1's colour show the curve is drawn at the asked size, not only
    // that the image has it.
    EXPECT_GT(PixelsOfColor(big, QColor(0, 132, 0)), 50) << "line 1 is drawn";
}

TEST_F(ExportCommandTest, SvgIsAVectorPictureOfTheChartsDesignSize) {
    const Outcome run = RunThermograph({"--export-svg", Fixture("CurveSharedX.Ps"), Out("run.svg")});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError, "");
    const QSvgRenderer svg(Out("run.svg"));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, 610, 364));
}

TEST_F(ExportCommandTest, TheReportNamesTheFileAndItsRunTime) {
    folder.Write(
        "2026-03-04_05-06-07.Ps", folder.Read("missing") + [] {
            QFile fixture(Fixture("CurveThreeSeconds.Ps"));
            EXPECT_TRUE(fixture.open(QIODevice::ReadOnly));
            return fixture.readAll().toStdString();
        }());
    // The report must take its run time from the file name, while the curve data comes from the
    // copied fixture.
    const Outcome run = RunThermograph({"--report", Out("2026-03-04_05-06-07.Ps"), Out("run.pdf")});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QString text = PdfText(Out("run.pdf"));
    EXPECT_TRUE(text.contains("Run 2026-03-04 05:06:07")) << text.toStdString();
    EXPECT_TRUE(text.contains("File 2026-03-04_05-06-07.Ps")) << text.toStdString();
    EXPECT_TRUE(text.contains("Analysis: Liquidus 217")) << text.toStdString();
    // No raster image: the chart is drawn into the PDF as vectors.
    EXPECT_EQ(PdfImageCount(Out("run.pdf")), 0);
}

// Against the fixture with liquidus 220: Line1's soak and rise fail, Line2's peak sits on the bound
// (100 %) and its null point leaves it gapped.
TEST_F(ExportCommandTest, TheReportWithANormCarriesItsNameLimitsAndVerdict) {
    folder.Write("lab.ini",
                 "[Norm]\nName=Lab\nLiquidus=220\nPeakMin=240\nPeakMax=280\nSoakMin=5\nRiseMax=10\n");
    Outcome run =
        RunThermograph({"--report", Fixture("ReflowTwoLines.Ps"), Out("run.pdf"), "--norm", Out("lab.ini")});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QString text = PdfText(Out("run.pdf"));
    // Expected lines: the overall verdict with its window index, the norm's limits in words, then
    // each line's verdict, Line2's marked gapped.
    for (const char* expected :
         {"Analysis: Liquidus 220", "Norm Lab: FAIL — window index 100 %", "240 to 280", "at least 5",
          "at most 10", "fail, window index 0 %", "incomplete, window index 100 %, gapped"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    run = RunThermograph({"--report", Fixture("ReflowTwoLines.Ps"), Out("plain.pdf")});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_FALSE(PdfText(Out("plain.pdf")).contains("window index")) << "no norm, no verdict";

    folder.Write("bad.ini", "[Norm]\nPeakMax=hot\n");
    // The norm is read before any output is made: a bad value ends with status 1, a message naming
    // file and line, and no PDF.
    run =
        RunThermograph({"--report", Fixture("ReflowTwoLines.Ps"), Out("bad.pdf"), "--norm", Out("bad.ini")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError, Out("bad.ini") + ", line 2: PeakMax 'hot' is not a number\n");
    EXPECT_FALSE(folder.Exists("bad.pdf"));
}

// A two-hour run whose Line1 peaks at 240 ℃ after an hour: the pictures and the report carry its
// peak mark and the liquidus line with their labels, as the window draws them, and the time axis
// counts hours.
TEST_F(ExportCommandTest, PicturesAndTheReportDrawTheAnalysisMarksAndHours) {
    std::string curves = "Line1(X)\tLine1(Y)\tLine2(X)\tLine2(Y)\r\n";
    // One point a minute for two hours. X is written in days, so minute m is m · 60 / 86400; Line1
    // rises 3 ℃ a minute to 240 at minute 60 and falls back, while Line2 stays at 100.
    for (int minute = 0; minute <= 120; ++minute) {
        const QString x = QString::number(minute * 60 / 86400.0, 'g', 15);
        const int line1 = 240 - 3 * std::abs(minute - 60);
        curves += (x + "\t" + QString::number(line1) + "\t" + x + "\t100\r\n").toStdString();
    }
    folder.Write("run.Ps", curves);
    const QColor liquidusColor(200, 120, 0);

    Outcome run = RunThermograph({"--export-png", Out("run.Ps"), Out("run.png")});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    // Line1 crosses the default liquidus of 217, so the liquidus line and its label are drawn.
    EXPECT_GT(PixelsOfColor(QImage(Out("run.png"), "PNG"), liquidusColor), 300) << "the liquidus line";

    run = RunThermograph({"--export-svg", Out("run.Ps"), Out("run.svg")});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QString svg = QString::fromStdString(folder.Read("run.svg"));
    // The labels stand alone between > and <, so these checks match whole text nodes of the SVG.
    for (const char* expected : {">240.0℃<", ">Liquidus 217℃<", ">1:00:00<", ">2:00:00<"})
        EXPECT_TRUE(svg.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(svg.contains(">00:00<")) << "no label starts again from 00:00";

    run = RunThermograph({"--report", Out("run.Ps"), Out("run.pdf")});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QString text = PdfText(Out("run.pdf"));
    for (const char* expected : {"240.0", "Liquidus 217", "1:00:00", "2:00:00", "Time (h:mm:ss)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in\n" << text.toStdString();
    // Renders the first page at 100 dpi and counts the liquidus colour, as the PNG check does.
    EXPECT_GT(PixelsOfColor(PdfPage(Out("run.pdf"), 100), liquidusColor), 300) << "the liquidus line";
}

struct BadInputCase {
    const char* mode;
    const char* out;
};

// Each bad-input test runs once per export mode, with that mode's output file name.
class ExportCommandBadInput : public ExportCommandTest, public testing::WithParamInterface<BadInputCase> {};

// The window's Open message, exit status 1, and no file at OUT.
TEST_P(ExportCommandBadInput, ReportsTheOpenMessageAndLeavesNoOutput) {
    const QString missing = Out("missing.Ps");
    Outcome run = RunThermograph({GetParam().mode, missing, Out(GetParam().out)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.standardError.endsWith("Error Loading Data - Cannot open file " + missing + "\n"))
        << run.standardError.toStdString();
    EXPECT_FALSE(folder.Exists(GetParam().out));

    folder.Write("bad.Ps",
                 "Line1(X)\tLine1(Y)\tLine2(X)\tLine2(Y)\r\n0.0001\t30\t0.0001\t29\r\n0.0002\t Null\t\t\r\n");
    run = RunThermograph({GetParam().mode, Out("bad.Ps"), Out(GetParam().out)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.standardError.endsWith("Error Loading Data - " + Out("bad.Ps") +
                                           ", line 3: ' Null' is not a valid floating point value\n"))
        << run.standardError.toStdString();
    EXPECT_FALSE(folder.Exists(GetParam().out));

    // A file with a header and no point: nothing to export, as there is nothing to open.
    folder.Write("header.Ps", "Line1(X)\tLine1(Y)\tLine2(X)\tLine2(Y)\r\n");
    run = RunThermograph({GetParam().mode, Out("header.Ps"), Out(GetParam().out)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        run.standardError.endsWith("Error Loading Data - " + Out("header.Ps") + " holds no curve data\n"))
        << run.standardError.toStdString();
    EXPECT_FALSE(folder.Exists(GetParam().out));
}

// A FIFO (or a device) at OUT is refused, exit status 1, and stays what it was.
TEST_P(ExportCommandBadInput, AnOutputThatIsNoRegularFileIsRefusedAndKept) {
    const QString pipe = Out(GetParam().out);
    // Were the program to open the FIFO for writing, it would block without a reader and the 60 s
    // wait would fail; the test expects a refusal instead.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const Outcome run = RunThermograph({GetParam().mode, Fixture("CurveThreeSeconds.Ps"), pipe});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.standardError.endsWith("Cannot create file " + pipe + ": it is not a regular file\n"))
        << run.standardError.toStdString();
    // The path must still exist and still not be a regular file, so it was neither replaced nor
    // removed.
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile()) << "the FIFO was replaced";
}

INSTANTIATE_TEST_SUITE_P(Modes, ExportCommandBadInput,
                         testing::Values(BadInputCase{"--export-csv", "out.csv"},
                                         BadInputCase{"--export-png", "out.png"},
                                         BadInputCase{"--export-svg", "out.svg"},
                                         BadInputCase{"--report", "out.pdf"}));

TEST_F(ExportCommandTest, AnOutputThatCannotBeWrittenIsReported) {
    const QString target = Out("no-such-folder/run.csv");
    const Outcome run = RunThermograph({"--export-csv", Fixture("CurveThreeSeconds.Ps"), target});
    EXPECT_EQ(run.exitCode, 1);
    // The system's error text follows the path, here the one for a missing folder.
    EXPECT_EQ(run.standardError,
              "Error Saving Data - Cannot create file " + target + ": No such file or directory\n");
}

struct UsageCase {
    QStringList arguments;
};

class ExportCommandUsage : public ExportCommandTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(ExportCommandUsage, ArgumentsThatDoNotFitExitWithStatusTwoAndWriteNothing) {
    // The placeholders IN and OUT become the fixture and the output path; every other argument
    // passes unchanged.
    QStringList arguments;
    for (const QString& argument : GetParam().arguments)
        arguments << (argument == "IN"    ? Fixture("CurveThreeSeconds.Ps")
                      : argument == "OUT" ? Out("out")
                                          : argument);
    const Outcome run = RunThermograph(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.standardError.contains("usage: thermograph")) << run.standardError.toStdString();
    // A usage error must not create the output file.
    EXPECT_FALSE(folder.Exists("out"));
}

INSTANTIATE_TEST_SUITE_P(Arguments, ExportCommandUsage,
                         testing::Values(UsageCase{{"--export-csv", "IN"}},
                                         UsageCase{{"--report", "IN", "OUT", "extra"}},
                                         UsageCase{{"--report", "IN", "OUT", "--norm"}},
                                         UsageCase{{"--export-png", "IN", "OUT", "--norm", "IN"}},
                                         UsageCase{{"--export-png", "IN", "OUT", "--size"}},
                                         UsageCase{{"--export-png", "IN", "OUT", "--size", "1600"}},
                                         UsageCase{{"--export-png", "IN", "OUT", "--size", "0x900"}},
                                         UsageCase{{"--export-png", "IN", "OUT", "--size", "10001x900"}},
                                         UsageCase{{"--export-png", "IN", "OUT", "--size", "16x9x1"}},
                                         UsageCase{{"--export-csv", "IN", "OUT", "--size", "16x9"}}));

} // namespace
