/*
 * Runs the program's --help, --version and an unknown option without a display, checking exit
 * status, stdout and stderr. Help must name each mode in Modes, version must print one exact line,
 * and an unknown option must end with status 2 and the usage on stderr.
 */
#include "app/cli/ProgramRun.h"

#include <gtest/gtest.h>

namespace {

// Each mode the help text must name; a new mode belongs in this list.
const char* const Modes[] = {"--help",       "--version", "--analyze",    "--export-csv", "--export-png",
                             "--export-svg", "--report",  "--list-ports", "--find-meter"};

// Help and version need no display: they answer and exit before any GUI object exists.
TEST(CommandLineTest, HelpNamesEveryModeAndVersionPrintsTheVersion) {
    const Finished help = RunWithoutDisplay({QStringLiteral("--help")});
    EXPECT_EQ(help.Status, 0) << help.Err.toStdString();
    for (const char* mode : Modes)
        EXPECT_TRUE(help.Out.contains(QLatin1String(mode))) << mode << "\n" << help.Out.toStdString();
    EXPECT_EQ(help.Err, QString());

    const Finished version = RunWithoutDisplay({QStringLiteral("--version")});
    EXPECT_EQ(version.Status, 0) << version.Err.toStdString();
    // The whole line is fixed: the program name, the build's version macro and one newline.
    EXPECT_EQ(version.Out, QStringLiteral("thermograph " THERMOGRAPH_VERSION "\n"));
    EXPECT_EQ(version.Err, QString());
}

TEST(CommandLineTest, AnUnknownOptionPrintsTheUsageAndExitsWithTwo) {
    // "--versions" checks that an option is not taken as a longer form of a known one; "run.Ps
    // --json" gives --json with no mode, and the message still reports an unknown option.
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--frobnicate")}, QStringList{QStringLiteral("--versions")},
          QStringList{QStringLiteral("run.Ps"), QStringLiteral("--json")}}) {
        const Finished run = RunWithoutDisplay(arguments);
        EXPECT_EQ(run.Status, 2) << arguments.join(' ').toStdString() << "\n" << run.Err.toStdString();
        EXPECT_TRUE(run.Err.startsWith(QStringLiteral("thermograph: unknown option --")))
            << run.Err.toStdString();
        // The usage printed after the message lists the export modes, --export-csv among them.
        EXPECT_TRUE(run.Err.contains(QStringLiteral("--export-csv"))) << run.Err.toStdString();
        EXPECT_EQ(run.Out, QString());
    }
}

} // namespace
