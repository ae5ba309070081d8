/*
 * Runs the program's --analyze mode without a display and checks what reaches stdout, stderr and
 * the exit status. The JSON and text tests pass every threshold on the command line, so their
 * figures do not rest on built-in defaults. The check test writes a norm file into a temporary
 * folder for each case and expects the verdict as the exit status. The last test expects a missing
 * input to end with status 1 and nothing but an error message.
 */
#include "app/cli/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace {

// Adjacent string literals: TEST_DATA_DIR must expand to a string literal for this concatenation
// to compile.
const QString Fixture = QStringLiteral(TEST_DATA_DIR "/ReflowTwoLines.Ps");

const QStringList AllThresholds = {QStringLiteral("--liquidus"),     QStringLiteral("220"),
                                   QStringLiteral("--soak-low"),     QStringLiteral("150"),
                                   QStringLiteral("--soak-high"),    QStringLiteral("200"),
                                   QStringLiteral("--slope-window"), QStringLiteral("10")};

TEST(AnalyzeModeTest, PrintsJsonWithoutADisplay) {
    const Finished run = RunWithoutDisplay(
        QStringList{QStringLiteral("--analyze"), Fixture, QStringLiteral("--json")} + AllThresholds);
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    // The thresholds come back at the start of the JSON, under names ending in _c, ahead of any
    // figure.
    EXPECT_TRUE(run.Out.startsWith(QStringLiteral(R"({"liquidus_c":220,"soak_low_c":150,)")))
        << run.Out.toStdString();
    // Line1 peaks at 260 and Line2 at 240, as the text test shows, so the difference is 260 − 240
    // = 20.
    EXPECT_TRUE(run.Out.contains(QStringLiteral(R"("peak_difference_c":20})"))) << run.Out.toStdString();
}

TEST(AnalyzeModeTest, PrintsTextWithoutADisplay) {
    const Finished run = RunWithoutDisplay(QStringList{QStringLiteral("--analyze"), Fixture} + AllThresholds);
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    // The column spacing is part of the expected text: the label, then Line1's 260.0, then Line2's
    // 240.0.
    EXPECT_TRUE(run.Out.contains(QStringLiteral("Peak (℃)                  260.0   240.0\n")))
        << run.Out.toStdString();
}

// The verdict's exit status reaches the shell: the fixture's Line2 has a null point (incomplete, 4),
// and its Line1 peaks at 260 (fail against at most 250, 3).
TEST(AnalyzeModeTest, CheckExitsWithTheVerdict) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct {
        const char* Norm;
        int Status;
    } cases[] = {{"[Norm]\nPeakMin=200\n", 4}, {"[Norm]\nPeakMax=250\n", 3}};
    // Each case reuses the same file name, and Truncate makes its norm replace the previous case's
    // instead of adding to it.
    for (const auto& c : cases) {
        QFile norm(folder.filePath(QStringLiteral("norm.ini")));
        ASSERT_TRUE(norm.open(QIODevice::WriteOnly | QIODevice::Truncate));
        norm.write(c.Norm);
        norm.close();
        const Finished run =
            RunWithoutDisplay({QStringLiteral("--analyze"), Fixture, QStringLiteral("--json"),
                               QStringLiteral("--norm"), norm.fileName(), QStringLiteral("--check")});
        EXPECT_EQ(run.Status, c.Status) << c.Norm << run.Err.toStdString();
        // Neither norm sets a Name, and the expected output still names it "norm", the base name
        // of norm.ini.
        EXPECT_TRUE(run.Out.startsWith(QStringLiteral(R"({"norm":"norm","verdict":)")))
            << run.Out.toStdString();
    }
}

TEST(AnalyzeModeTest, BadFileFailsWithTheOpenMessage) {
    const Finished run =
        RunWithoutDisplay({QStringLiteral("--analyze"), QStringLiteral(TEST_DATA_DIR "/NoSuchCurve.Ps")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Err.startsWith(QStringLiteral("Error Loading Data - "))) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral("NoSuchCurve.Ps"))) << run.Err.toStdString();
    // Stdout must stay empty when loading fails; the message goes to stderr alone.
    EXPECT_EQ(run.Out, QString());
}

} // namespace
