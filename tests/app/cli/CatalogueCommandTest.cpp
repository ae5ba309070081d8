/*
 * Drives the catalogue modes --runs, --tag and --trend through a private copy of the executable,
 * whose runs and norms folders sit beside it in a unique folder made for each test. Run files and
 * their info sidecars are written directly with the catalogue helpers. The program then lists them
 * as JSON, which is parsed and compared with what --analyze prints for the same file. The last two
 * tests kill an update part of the way or run several processes against one catalogue while an
 * in-process CatalogueWorker writes it, then open the SQLite file through RunCatalogue to check
 * that nothing was lost.
 */
#include "app/cli/ProgramRun.h"

#include "analysis/NormFile.h"
#include "app/catalogue/CatalogueIndexNames.h"
#include "app/catalogue/CatalogueRefresh.h"
#include "app/catalogue/CatalogueSchema.h"
#include "app/catalogue/CatalogueTestFiles.h"
#include "app/catalogue/CatalogueWatch.h"
#include "app/catalogue/CatalogueWorker.h"
#include "app/catalogue/RunCatalogue.h"
#include "base/Exception.h"
#include "catalogue/RunInfo.h"
#include "support/UniqueFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Gives an object's keys as a set, so a whole key list can be compared in one step regardless of
// order.
std::set<QString> Keys(const QJsonObject& object) {
    const QStringList keys = object.keys();
    return std::set<QString>(keys.begin(), keys.end());
}

// A copy of the program in a folder of its own, with its run archive beside it.
class CatalogueCommandTest : public ::testing::Test {
protected:
    // The program is copied rather than run in place, so that the runs and norms folders it finds
    // beside itself are this test's own.
    void SetUp() override {
        fs::copy_file(THERMOGRAPH_PATH, executable);
        fs::create_directories(runs);
        fs::create_directories(folder / "norms");
    }
    // Removes the copy, the runs and any catalogue database together, so no test sees another's
    // runs.
    void TearDown() override { fs::remove_all(folder); }

    Finished Program(const QStringList& arguments) const {
        return RunWithoutDisplay(arguments, Q(executable.u8string()));
    }

    // A failed listing is recorded with EXPECT, not ASSERT, and the call still returns; unparsable
    // output then yields an empty array, so the caller's size checks fail as well.
    QJsonArray Runs(const QStringList& filters = {}) const {
        const Finished run = Program(QStringList{"--runs", "--json"} + filters);
        EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
        return QJsonDocument::fromJson(run.Out.toUtf8()).object().value("runs").toArray();
    }

    std::string Run(const std::string& name) const { return (runs / name).u8string(); }

    // Sets only the peak limits, so only the peak can make a run fail against this norm.
    void WriteNorm(const std::string& name, double peakMin, double peakMax) const {
        ProcessNorm norm;
        norm.Name = name;
        norm.LimitsOf(LimitedFigure::Peak) = {peakMin, peakMax};
        WriteNormFile((folder / "norms" / name).u8string(), norm);
    }

    // Declared before executable and runs, which are built from it; member initialisers run in
    // declaration order, so this order must stay.
    fs::path folder = CreateUniqueFolder("catalogue-command-");
    fs::path executable = folder / "thermograph";
    fs::path runs = folder / "runs";
};

TEST_F(CatalogueCommandTest, RunsListsEachRunWithTheKeysAndTheFiguresOfAnalyze) {
    WriteRunFile(runs / "2026-12-10_09-00-00.Ps", 245);
    WriteRunFile(runs / "2026-12-11_09-00-00.Ps", 252);
    WriteNorm("narrow.ini", 240, 250);
    RunInfo info;
    info.Norm = "narrow.ini";
    info.Station = "Platz 1";
    info.Profile = "BGA";
    WriteRunInfo(Run("2026-12-11_09-00-00.Ps"), info);

    // The list comes in start order: the earlier run is at index 0 and the tagged one at index 1.
    const QJsonArray listed = Runs();
    ASSERT_EQ(listed.size(), 2);
    // Every entry carries all twelve keys, even a run with no info, where the missing values are
    // null.
    const std::set<QString> runKeys{"file",  "start", "duration_s", "station", "profile",      "operator",
                                    "board", "job",   "note",       "verdict", "window_index", "lines"};
    for (const QJsonValue& value : listed)
        EXPECT_EQ(Keys(value.toObject()), runKeys);

    const QJsonObject plain = listed[0].toObject();
    EXPECT_EQ(plain.value("file").toString(), Q(Run("2026-12-10_09-00-00.Ps")));
    EXPECT_EQ(plain.value("start").toString(), "2026-12-10T09:00:00");
    EXPECT_EQ(plain.value("duration_s").toDouble(), 119);
    // This run has no info file and so no norm, which leaves the verdict and the window index
    // null.
    EXPECT_TRUE(plain.value("verdict").isNull());
    EXPECT_TRUE(plain.value("window_index").isNull());
    // A line is the record "--analyze" prints for it, with the same thresholds.
    const Finished analyzed = Program({"--analyze", Q(Run("2026-12-10_09-00-00.Ps")), "--json"});
    ASSERT_EQ(analyzed.Status, 0) << analyzed.Err.toStdString();
    EXPECT_EQ(plain.value("lines").toArray(),
              QJsonDocument::fromJson(analyzed.Out.toUtf8()).object().value("lines").toArray());

    const QJsonObject judged = listed[1].toObject();
    EXPECT_EQ(judged.value("station").toString(), "Platz 1");
    EXPECT_EQ(judged.value("profile").toString(), "BGA");
    // The info names the norm by file name alone, and the listing's verdict matches --analyze
    // given the full path in the norms folder, so the catalogue looks norms up there. The 252 peak
    // lies above the limit of 250, hence "fail".
    const Finished normed = Program({"--analyze", Q(Run("2026-12-11_09-00-00.Ps")), "--json", "--norm",
                                     Q((folder / "norms" / "narrow.ini").u8string())});
    const QJsonObject expected = QJsonDocument::fromJson(normed.Out.toUtf8()).object();
    EXPECT_EQ(judged.value("verdict").toString(), "fail");
    EXPECT_EQ(judged.value("verdict"), expected.value("verdict"));
    EXPECT_EQ(judged.value("window_index"), expected.value("window_index"));
    const QJsonObject line = judged.value("lines").toArray()[0].toObject();
    const QJsonObject expectedLine = expected.value("lines").toArray()[0].toObject();
    // Compares the keys the listing gives, so extra keys in the analyze record do not matter; the
    // next check makes sure the per-line verdict and window index are among them.
    for (const QString& key : line.keys())
        EXPECT_EQ(line.value(key), expectedLine.value(key)) << key.toStdString();
    EXPECT_TRUE(Keys(line).count("verdict") && Keys(line).count("window_index"));
}

TEST_F(CatalogueCommandTest, TagThenRunsShowsIt) {
    WriteRunFile(runs / "2026-12-10_09-00-00.Ps", 245);
    WriteRunFile(runs / "2026-12-11_09-00-00.Ps", 250);
    // The board's trailing CR LF must be dropped, and the operator and note hold non-ASCII letters
    // to check text round-trips as UTF-8.
    const Finished tagged = Program({"--tag", Q(Run("2026-12-10_09-00-00.Ps")), "--board", "SN 12345\r\n",
                                     "--operator", "Žofie", "--job", "J-9", "--note", "Lötstelle prüfen"});
    ASSERT_EQ(tagged.Status, 0) << tagged.Err.toStdString();
    // Tagging prints nothing to stdout on success.
    EXPECT_EQ(tagged.Out, "");
    EXPECT_EQ(ReadRunInfo(Run("2026-12-10_09-00-00.Ps")).Board, "SN 12345");

    // The board filter matches part of the value in any letter case: "sn 123" finds "SN 12345".
    const QJsonArray found = Runs({"--board", "sn 123"});
    ASSERT_EQ(found.size(), 1);
    const QJsonObject run = found[0].toObject();
    EXPECT_EQ(run.value("board").toString(), "SN 12345");
    EXPECT_EQ(run.value("operator").toString(), "Žofie");
    EXPECT_EQ(run.value("job").toString(), "J-9");
    EXPECT_EQ(run.value("note").toString(), "Lötstelle prüfen");
    // Case-insensitive matching also covers non-ASCII letters, and a name that matches nothing
    // gives an empty list, not an error.
    EXPECT_EQ(Runs({"--operator", "žOFIE"}).size(), 1);
    EXPECT_EQ(Runs({"--operator", "anna"}).size(), 0);

    // What a second tag leaves out stays.
    ASSERT_EQ(Program({"--tag", Q(Run("2026-12-10_09-00-00.Ps")), "--job", "J-10"}).Status, 0);
    // The filter "SN" finds the board, and the operator from the first tag is still there after
    // the second.
    const QJsonObject retagged = Runs({"--board", "SN"})[0].toObject();
    EXPECT_EQ(retagged.value("job").toString(), "J-10");
    EXPECT_EQ(retagged.value("operator").toString(), "Žofie");
}

TEST_F(CatalogueCommandTest, TrendGivesTheStatisticsOfTheFilteredRuns) {
    WriteRunFile(runs / "2026-12-10_09-00-00.Ps", 240);
    WriteRunFile(runs / "2026-12-11_09-00-00.Ps", 245);
    WriteRunFile(runs / "2026-12-12_09-00-00.Ps", 250);
    WriteRunFile(runs / "2026-12-13_09-00-00.Ps", 270);
    WriteNorm("sac.ini", 235, 255);
    struct Case {
        QStringList Arguments;
        int Line;
        int N;
        double Mean;
        double Sigma;
        std::optional<double> Cp;
        std::optional<double> Cpk;
    };
    const QString norm = Q((folder / "norms" / "sac.ini").u8string());
    // Peaks 240, 245, 250 until the 12th: mean 245, σ = 5; against 235..255 Cp = 20 / 30, Cpk = 10 / 15.
    const Case cases[] = {
        {{"--until", "2026-12-12"}, 1, 3, 245, 5, std::nullopt, std::nullopt},
        {{"--until", "2026-12-12", "--norm", norm}, 1, 3, 245, 5, 20.0 / 30, 10.0 / 15},
        {{"--until", "2026-12-12", "--norm", norm, "--line", "2"}, 2, 3, 240, 5, 20.0 / 30, 5.0 / 15},
        // 240, 245, 250, 270: mean 251.25, σ = sqrt(518.75 / 3); Cpk from the upper side, 3.75 / 3σ
        {{"--norm", norm},
         1,
         4,
         251.25,
         std::sqrt(518.75 / 3),
         20 / (6 * std::sqrt(518.75 / 3)),
         3.75 / (3 * std::sqrt(518.75 / 3))},
    };
    // Cases without a norm expect cp and cpk to be null, since there are no limits to measure
    // against.
    for (const Case& c : cases) {
        const Finished run = Program(QStringList{"--trend", "peak_c", "--json"} + c.Arguments);
        ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
        const QJsonObject trend = QJsonDocument::fromJson(run.Out.toUtf8()).object();
        EXPECT_EQ(Keys(trend), (std::set<QString>{"figure", "line", "n", "mean", "sigma", "cp", "cpk"}));
        EXPECT_EQ(trend.value("figure").toString(), "peak_c");
        EXPECT_EQ(trend.value("line").toInt(), c.Line);
        EXPECT_EQ(trend.value("n").toInt(), c.N);
        EXPECT_NEAR(trend.value("mean").toDouble(), c.Mean, 1e-9);
        EXPECT_NEAR(trend.value("sigma").toDouble(), c.Sigma, 1e-9);
        EXPECT_EQ(trend.value("cp").isNull(), !c.Cp);
        EXPECT_NEAR(trend.value("cp").toDouble(), c.Cp.value_or(0), 1e-9);
        EXPECT_EQ(trend.value("cpk").isNull(), !c.Cpk);
        EXPECT_NEAR(trend.value("cpk").toDouble(), c.Cpk.value_or(0), 1e-9);
    }
    // One run alone: the sample σ divides by n − 1 = 0, and the program then gives no mean, σ, Cp
    // or Cpk, only n = 1.
    const Finished one = Program({"--trend", "peak_c", "--json", "--since", "2026-12-13"});
    const QJsonObject single = QJsonDocument::fromJson(one.Out.toUtf8()).object();
    EXPECT_EQ(single.value("n").toInt(), 1);
    for (const char* key : {"mean", "sigma", "cp", "cpk"})
        EXPECT_TRUE(single.value(key).isNull()) << key;
}

TEST_F(CatalogueCommandTest, ArgumentsThatDoNotFitGiveTheUsage) {
    // Each argument list is one the catalogue modes refuse: a month 13, an option with no value,
    // an option or a value a mode does not take, a repeated --json, an unknown figure name, a line
    // past the two a run has, and a --tag that sets no field.
    const QStringList cases[] = {
        {"--runs", "--since", "2026-13-01"},
        {"--runs", "--until"},
        {"--runs", "--verdict", "ok"},
        {"--runs", "--note", "x"},
        {"--runs", "--json", "--json"},
        {"--trend"},
        {"--trend", "peak"},
        {"--trend", "peak_c", "--line", "3"},
        {"--tag"},
        {"--tag", "a.Ps"},
        {"--tag", "a.Ps", "--json"},
        {"--tag", "a.Ps", "--verdict", "pass"},
    };
    for (const QStringList& arguments : cases) {
        const Finished run = Program(arguments);
        EXPECT_EQ(run.Status, 2) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.Out, "") << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.Err.contains("usage: thermograph --runs")) << run.Err.toStdString();
    }
    // Arguments are checked before the catalogue is opened, so a usage error leaves no database
    // behind.
    EXPECT_FALSE(fs::exists(runs / "catalogue.sqlite"));
}

TEST_F(CatalogueCommandTest, FailuresNameTheFile) {
    // Tagging a run file that does not exist fails with status 1 and must not create its info
    // sidecar.
    const Finished missing = Program({"--tag", Q(Run("none.Ps")), "--board", "x"});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_TRUE(missing.Err.contains(Q(Run("none.Ps")))) << missing.Err.toStdString();
    EXPECT_FALSE(fs::exists(Run("none.Ps.info")));

    const Finished badNorm = Program({"--trend", "peak_c", "--norm", Q((folder / "none.ini").u8string())});
    EXPECT_EQ(badNorm.Status, 1);
    EXPECT_TRUE(badNorm.Err.contains("none.ini")) << badNorm.Err.toStdString();

    // Runs the installed path, not the copy: help text does not depend on the folder.
    const Finished help = RunWithoutDisplay({"--help"});
    for (const char* mode : {"--runs", "--tag RUNFILE", "--trend FIGURE"})
        EXPECT_TRUE(help.Out.contains(mode)) << mode;
}

// A catalogue update killed part of the way: the next start finds a whole database (no repair needed),
// makes the indexes a first catalogue had not made yet, and catalogues what the killed one did not get to.
TEST_F(CatalogueCommandTest, AKilledUpdateLosesNothing) {
    const int count = 1500;
    // Peaks cycle through 230 to 259; 1500 files give the update enough work to be caught part of
    // the way.
    for (int index = 0; index < count; ++index)
        WriteRunFile(runs / ("run " + std::to_string(index) + ".Ps"), 230 + index % 30, 600);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Offscreen so the child starts on a machine without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(Q(executable.u8string()), {"--runs"});
    ASSERT_TRUE(program.waitForStarted());
    const std::string database = (runs / "catalogue.sqlite").u8string();
    int seen = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polls every 5 ms until the database shows at least one catalogued run, the program ends, or
    // 60 s pass.
    while (seen == 0 && std::chrono::steady_clock::now() < deadline && program.state() == QProcess::Running) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (fs::exists(database)) {
            // The database may be mid-creation when it is first seen, so a failed open or count is
            // ignored and the loop tries again.
            try {
                seen = RunCatalogue(database, CatalogueOpening::Trust).Count({});
            } catch (const Exception&) {
            }
        }
    }
    ASSERT_EQ(program.state(), QProcess::Running) << "the update ended before it could be killed";
    program.kill();
    ASSERT_TRUE(program.waitForFinished());
    // At least one run and fewer than all 1500: the kill fell inside the update, not before or
    // after it.
    ASSERT_GT(seen, 0);
    ASSERT_LT(seen, count);

    CatalogueSources sources;
    sources.RunsFolder = runs.u8string();
    sources.NormFolder = (folder / "norms").u8string();
    // The killed process left no indexes yet; only opening with the default mode is expected to
    // create them.
    EXPECT_EQ(RunIndexNames(database), std::set<std::string>{});
    std::set<std::string> all;
    for (const CatalogueIndex& index : CatalogueIndexes())
        all.insert(index.Name.toStdString());
    RunCatalogue catalogue(database);
    // An empty result means the file was used as it was, not moved aside.
    EXPECT_EQ(catalogue.MovedAside(), "");
    EXPECT_EQ(RunIndexNames(database), all);
    const RefreshReport report = RefreshCatalogue(catalogue, sources);
    // Fewer than 1500 analysed shows the refresh kept what the killed update had already
    // catalogued, yet the count reaches all 1500.
    EXPECT_LT(report.Analysed, count);
    EXPECT_EQ(catalogue.Count({}), count);
    // A run's entry must equal a fresh catalogue of that file alone, so a half-written row would
    // show here.
    EXPECT_EQ(EntryText(*catalogue.Entry(Run("run 7.Ps"))),
              EntryText(CatalogueRunFile(Run("run 7.Ps"), {}, sources.NormFolder)));
}

// Tags and lists from other processes while this process's worker writes the same catalogue: none waits
// for ever, every tag arrives, and the window's watch notices them.
TEST_F(CatalogueCommandTest, TagsAndListsBesideAWritingWorker) {
    const int tags = 6;
    for (int index = 0; index < 300; ++index)
        WriteRunFile(runs / ("bulk " + std::to_string(index) + ".Ps"), 240, 300);
    for (int index = 0; index < tags; ++index)
        WriteRunFile(runs / ("tagged " + std::to_string(index) + ".Ps"), 245);
    CatalogueSources sources;
    sources.RunsFolder = runs.u8string();
    sources.NormFolder = (folder / "norms").u8string();
    CatalogueWorker worker(sources);
    QSignalSpy refreshed(&worker, &CatalogueWorker::Refreshed);
    // The refresh goes on while the child processes below tag and list the same catalogue.
    worker.Refresh();

    std::vector<std::unique_ptr<QProcess>> programs;
    // Six --tag processes, one per tagged run with board B-0 to B-5, then two --runs listings, all
    // started before any is waited on.
    for (int index = 0; index < tags + 2; ++index) {
        auto program = std::make_unique<QProcess>();
        const QStringList arguments =
            index < tags ? QStringList{"--tag", Q(Run("tagged " + std::to_string(index) + ".Ps")), "--board",
                                       QStringLiteral("B-%1").arg(index)}
                         : QStringList{"--runs", "--json"};
        program->start(Q(executable.u8string()), arguments);
        programs.push_back(std::move(program));
    }
    for (const auto& program : programs) {
        // Each child gets 60 s; a process stuck waiting on the database would fail here instead of
        // hanging the test.
        ASSERT_TRUE(program->waitForFinished(60000)) << program->arguments().join(' ').toStdString();
        EXPECT_EQ(program->exitCode(), 0) << program->readAllStandardError().toStdString();
    }
    // The worker may have finished before this point, so the spy is waited on only when it has not
    // yet caught the signal.
    if (refreshed.isEmpty()) {
        ASSERT_TRUE(refreshed.wait(60000));
    }

    RunCatalogue reader(CatalogueDatabaseFile(sources), CatalogueOpening::Trust);
    CatalogueWatch watch(reader, 20);
    QSignalSpy changed(&watch, &CatalogueWatch::Changed);
    ASSERT_EQ(Program({"--tag", Q(Run("tagged 0.Ps")), "--note", "seen by the window"}).Status, 0);
    // A tag from another process must make the watch emit Changed within 5 s.
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(reader.Entry(Run("tagged 0.Ps"))->Info.Note, "seen by the window");
    for (int index = 0; index < tags; ++index) {
        const auto entry = reader.Entry(Run("tagged " + std::to_string(index) + ".Ps"));
        ASSERT_TRUE(entry) << index;
        EXPECT_EQ(entry->Info.Board, "B-" + std::to_string(index));
    }
    // 300 bulk runs plus 6 tagged ones: tagging while the worker wrote added or lost no entry.
    EXPECT_EQ(reader.Count({}), 300 + tags);
}

} // namespace
