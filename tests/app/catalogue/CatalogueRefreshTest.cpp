/*
 * Tests the refresh that keeps a database catalogue of run files in step with the run folders:
 * which files it analyses, leaves alone or removes, and that the result equals what analysing
 * every file afresh gives. Each test gets a unique folder with three readable runs, one unreadable
 * .Ps file, a text file and one info record. FromFiles builds the expected map straight from the
 * files and Catalogued reads the stored one, both keyed by path and compared as EntryText. Two
 * tests use a second thread and the catalogue's write lock to show that a lock holder makes other
 * writers wait and that no info change is lost.
 */
#include "app/catalogue/CatalogueRefresh.h"

#include "app/catalogue/CatalogueTestFiles.h"
#include "app/catalogue/RunCatalogue.h"
#include "support/FileBytes.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Public: the table of changes below works on the fixture.
class CatalogueRefreshTest : public ::testing::Test {
public:
    void SetUp() override {
        fs::create_directories(runs);
        sources.RunsFolder = runs.u8string();
        sources.NormFolder = (folder / "norms").u8string();
        WriteRunFile(runs / "2026-12-10_09-00-00.Ps", 245);
        WriteRunFile(runs / "2026-12-11_10-00-00.Ps", 250);
        WriteRunFile(runs / "other name.Ps", 240);
        // Not a run: never catalogued.
        std::ofstream(runs / "notes.txt") << "x";
        // Three bytes named like a run, so the file is catalogued as unreadable rather than
        // skipped.
        std::ofstream(runs / "2026-12-12_11-00-00.Ps", std::ios::binary) << std::string("\x01\x02\x03", 3);
        RunInfo info;
        info.Board = "SN-1";
        // A non-ASCII operator name shows that the text comes back through the database unchanged.
        info.Operator = "Zoë";
        WriteRunInfo((runs / "2026-12-10_09-00-00.Ps").u8string(), info);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Run(const std::string& name) const { return (runs / name).u8string(); }
    std::string Database() const { return CatalogueDatabaseFile(sources); }

    // The catalogue as the files would make it afresh, by path.
    std::map<std::string, std::string> FromFiles() const {
        std::map<std::string, std::string> expected;
        // Only .Ps files without a .recording marker beside them count, as a refresh leaves those
        // being recorded uncatalogued; the unreadable file is included too.
        for (const auto& file : fs::directory_iterator(runs))
            if (file.path().extension() == ".Ps" && !fs::exists(file.path().u8string() + ".recording"))
                expected[file.path().u8string()] = EntryText(
                    CatalogueRunFile(file.path().u8string(), sources.Thresholds, sources.NormFolder));
        return expected;
    }

    static std::map<std::string, std::string> Catalogued(RunCatalogue& catalogue) {
        std::map<std::string, std::string> entries;
        CatalogueQuery query;
        // One page of up to 1000 entries covers every test here, the largest of which holds 454
        // runs.
        for (const CatalogueEntry& entry : catalogue.Page(query, 0, 1000))
            entries[entry.Path] = EntryText(entry);
        return entries;
    }

    fs::path folder = CreateUniqueFolder("catalogue-refresh-");
    fs::path runs = folder / "runs";
    CatalogueSources sources;
};

TEST_F(CatalogueRefreshTest, AFirstRefreshCataloguesEveryRunFile) {
    RunCatalogue catalogue(Database());
    const RefreshReport report = RefreshCatalogue(catalogue, sources);
    // Four: the three readable runs and the unreadable one, while notes.txt is not a run.
    EXPECT_EQ(report.Analysed, 4);
    EXPECT_EQ(report.Unchanged, 0);
    EXPECT_EQ(Catalogued(catalogue), FromFiles());
    EXPECT_EQ(catalogue.Entry(Run("2026-12-10_09-00-00.Ps"))->Info.Operator, "Zoë");
    // The unreadable run is listed with its error, and its file stays.
    const std::vector<CatalogueEntry> unreadable = catalogue.Unreadable();
    ASSERT_EQ(unreadable.size(), 1u);
    EXPECT_NE(unreadable[0].Error.find(Run("2026-12-12_11-00-00.Ps")), std::string::npos)
        << unreadable[0].Error;
    EXPECT_EQ(ReadBytes(Run("2026-12-12_11-00-00.Ps")), std::string("\x01\x02\x03", 3));

    // With nothing changed, every entry is recognised as unchanged and none is read again.
    const RefreshReport again = RefreshCatalogue(catalogue, sources);
    EXPECT_EQ(again.Analysed, 0);
    EXPECT_EQ(again.Unchanged, 4);
    EXPECT_EQ(again.Removed, 0);
}

// More files than one round of reading: the entries are written over several transactions, and none
// is lost or written twice between them.
TEST_F(CatalogueRefreshTest, ManyFilesAreCataloguedOverSeveralWrites) {
    constexpr int Extra = 450;
    for (int index = 0; index < Extra; ++index)
        WriteRunFile(runs / ("many " + std::to_string(index) + ".Ps"), 230 + index % 30, 3);
    RunCatalogue catalogue(Database());
    const RefreshReport report = RefreshCatalogue(catalogue, sources);
    EXPECT_EQ(report.Analysed, 4 + Extra);
    EXPECT_EQ(catalogue.Count({}), 4 + Extra);
    EXPECT_EQ(Catalogued(catalogue), FromFiles());
}

// Whatever happened to the files or the database while the program was not looking, the next start's
// refresh gives the catalogue that the files make afresh, and reads no more than it must.
TEST_F(CatalogueRefreshTest, TheNextStartRebuildsWhatChanged) {
    struct Case {
        const char* Name;
        std::function<void(CatalogueRefreshTest&)> Change;
        int Analysed;
        int Removed;
        bool MovedAside;
    };
    // Each case gives the runs read and the entries removed by the second refresh, and whether the
    // database file was moved aside. Changed thresholds reanalyse all four runs because each entry
    // keeps the thresholds it was made with.
    const Case cases[] = {
        {"nothing", [](CatalogueRefreshTest&) {}, 0, 0, false},
        {"database deleted", [](CatalogueRefreshTest& t) { fs::remove(t.Database()); }, 4, 0, false},
        {"database corrupt",
         [](CatalogueRefreshTest& t) {
             // 8192 bytes of 'x' leave a file that is no database, so the refresh moves it aside
             // and rebuilds all four entries.
             std::ofstream(t.Database(), std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
         },
         4, 0, true},
        {"a newer run file",
         [](CatalogueRefreshTest& t) { WriteRunFile(t.runs / "2026-12-13_08-00-00.Ps", 255); }, 1, 0, false},
        {"a file changed behind the program's back",
         [](CatalogueRefreshTest& t) {
             // Rewritten in place to the same size: only its time tells.
             const fs::path run = t.runs / "2026-12-11_10-00-00.Ps";
             const auto time = fs::last_write_time(run);
             std::string bytes = ReadBytes(run);
             const auto first = bytes.find("\t25\t");
             ASSERT_NE(first, std::string::npos);
             // Swapping \t25\t for \t26\t keeps the length, so a check of the size alone would
             // miss the change.
             bytes.replace(first, 4, "\t26\t");
             std::ofstream(run, std::ios::binary | std::ios::trunc) << bytes;
             // Setting the time one second past the old one makes the stored time certainly differ
             // from the catalogued one, however soon the rewrite follows the first refresh.
             fs::last_write_time(run, time + std::chrono::seconds(1));
         },
         1, 0, false},
        {"an info changed behind the program's back",
         [](CatalogueRefreshTest& t) {
             RunInfo info;
             info.Board = "by hand";
             // Writing an info record for this run changes only its info stamp, so just the one
             // run is read again.
             WriteRunInfo(t.Run("other name.Ps"), info);
         },
         1, 0, false},
        {"a run deleted", [](CatalogueRefreshTest& t) { fs::remove(t.runs / "2026-12-10_09-00-00.Ps"); }, 0,
         1, false},
        {"thresholds changed", [](CatalogueRefreshTest& t) { t.sources.Thresholds.Liquidus = 230; }, 4, 0,
         false},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh files. The catalogue of the first refresh is closed at the
        // end of its block before the change, like a program that has exited.
        SetUp();
        {
            RunCatalogue catalogue(Database());
            RefreshCatalogue(catalogue, sources);
        }
        c.Change(*this);
        RunCatalogue catalogue(Database());
        const RefreshReport report = RefreshCatalogue(catalogue, sources);
        EXPECT_EQ(report.Analysed, c.Analysed) << c.Name;
        EXPECT_EQ(report.Removed, c.Removed) << c.Name;
        EXPECT_EQ(!catalogue.MovedAside().empty(), c.MovedAside) << c.Name;
        EXPECT_EQ(Catalogued(catalogue), FromFiles()) << c.Name;
        TearDown();
        // A new folder and default sources keep this case's files and thresholds away from the
        // next case; the fixture's own TearDown then removes the last, empty folder.
        folder = CreateUniqueFolder("catalogue-refresh-");
        runs = folder / "runs";
        sources = {};
    }
}

TEST_F(CatalogueRefreshTest, ARunBeingRecordedIsLeftUntilItEnds) {
    const std::string recording = Run("2026-12-13_12-00-00.Ps");
    WriteRunFile(recording, 200, 10);
    // An empty .recording file beside the run marks it as being recorded.
    std::ofstream(recording + ".recording") << "";
    RunCatalogue catalogue(Database());
    RefreshCatalogue(catalogue, sources);
    EXPECT_FALSE(catalogue.Entry(recording));
    fs::remove(recording + ".recording");
    EXPECT_EQ(RefreshCatalogue(catalogue, sources).Analysed, 1);
    ASSERT_TRUE(catalogue.Entry(recording));

    // Recorded again into the same file (a test's doing): the entry stays until the run ends.
    std::ofstream(recording + ".recording") << "";
    // The file is rewritten with 20 points while the marker is present, and the refresh neither
    // reads it again nor drops the old entry.
    WriteRunFile(recording, 210, 20);
    const RefreshReport report = RefreshCatalogue(catalogue, sources);
    EXPECT_EQ(report.Removed, 0);
    EXPECT_EQ(report.Analysed, 0);
    EXPECT_TRUE(catalogue.Entry(recording));
}

TEST_F(CatalogueRefreshTest, AddedFoldersAreCataloguedAndForgottenWithTheirEntries) {
    const fs::path added = folder / "elsewhere";
    fs::create_directories(added);
    WriteRunFile(added / "line 2.Ps", 248);
    RunCatalogue catalogue(Database());
    sources.ExtraFolders = {added.u8string(), (folder / "missing").u8string()};
    const RefreshReport report = RefreshCatalogue(catalogue, sources);
    // Five: the four runs of the runs folder and the one in the added folder. The missing folder
    // gives an error that names it, and no entries.
    EXPECT_EQ(report.Analysed, 5);
    ASSERT_EQ(report.FolderErrors.size(), 1u);
    EXPECT_NE(report.FolderErrors[0].find("missing"), std::string::npos) << report.FolderErrors[0];
    EXPECT_TRUE(catalogue.Entry((added / "line 2.Ps").u8string()));

    // A folder that cannot be listed for a while keeps its entries.
    fs::rename(added, folder / "away");
    EXPECT_EQ(RefreshCatalogue(catalogue, sources).Removed, 0);
    EXPECT_TRUE(catalogue.Entry((added / "line 2.Ps").u8string()));
    fs::rename(folder / "away", added);

    sources.ExtraFolders.clear();
    // Only a folder taken out of the sources loses its entries.
    EXPECT_EQ(RefreshCatalogue(catalogue, sources).Removed, 1);
    EXPECT_FALSE(catalogue.Entry((added / "line 2.Ps").u8string()));
}

TEST_F(CatalogueRefreshTest, OneRunIsCataloguedOnlyInTheCataloguesFolders) {
    RunCatalogue catalogue(Database());
    EXPECT_TRUE(CatalogueOneRun(catalogue, sources, Run("other name.Ps")));
    EXPECT_TRUE(catalogue.Entry(Run("other name.Ps")));
    // The same file named through a detour is the same entry.
    EXPECT_TRUE(CatalogueOneRun(catalogue, sources, (runs / ".." / "runs" / "other name.Ps").u8string()));
    EXPECT_EQ(catalogue.Count({}), 1);
    const fs::path outside = folder / "outside.Ps";
    WriteRunFile(outside, 230);
    // A run outside the runs folder and every added folder is refused, and the count stays at one.
    EXPECT_FALSE(CatalogueOneRun(catalogue, sources, outside.u8string()));
    EXPECT_EQ(catalogue.Count({}), 1);
}

// Another writer changing the same run's info waits for the write lock, and so starts from the info
// the holder wrote: no change is lost.
TEST_F(CatalogueRefreshTest, InfoChangesWaitForTheWriteLock) {
    const std::string run = Run("other name.Ps");
    RunCatalogue holder(Database());
    std::thread other;
    // The holder keeps the lock for the whole block, so the other thread's change has to wait
    // until the block returns.
    holder.WithWriteLock([&] {
        other = std::thread([&] {
            RunCatalogue catalogue(Database());
            ChangeRunInfo(catalogue, sources, run, [](RunInfo info) {
                info.Job = "J-2";
                return info;
            });
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // After 300 ms the waiting writer has still written nothing.
        EXPECT_EQ(ReadRunInfo(run).Job, "");
        RunInfo info = ReadRunInfo(run);
        info.Board = "B-1";
        // The holder changes the board directly in the info file while it holds the lock.
        WriteRunInfo(run, info);
    });
    // The thread is joined only after the lock is released, since it cannot finish while the
    // holder keeps the lock.
    other.join();
    const RunInfo stored = ReadRunInfo(run);
    EXPECT_EQ(stored.Board, "B-1");
    EXPECT_EQ(stored.Job, "J-2");
    RunCatalogue catalogue(Database());
    // A fresh catalogue shows that the entry holds the merged info.
    EXPECT_EQ(catalogue.Entry(run)->Info, stored);
}

// A refresh that read a run before another writer tagged it does not put the old info back.
TEST_F(CatalogueRefreshTest, ARefreshNeverOverwritesANewerTag) {
    const std::string run = Run("other name.Ps");
    RunCatalogue holder(Database());
    RefreshCatalogue(holder, sources);
    // A peak of 244 instead of 240, so the refresh thread finds this run changed and analyses it
    // again.
    WriteRunFile(run, 244);
    std::thread refresh;
    holder.WithWriteLock([&] {
        refresh = std::thread([&] {
            RunCatalogue catalogue(Database());
            RefreshCatalogue(catalogue, sources);
        });
        // The refresh reads the changed run, then waits for the lock.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ChangeRunInfo(holder, sources, run, [](RunInfo info) {
            info.Board = "B-tag";
            return info;
        });
    });
    refresh.join();
    // Both survive: the tag made under the lock and the new peak the refresh read.
    EXPECT_EQ(holder.Entry(run)->Info.Board, "B-tag");
    EXPECT_EQ(holder.Entry(run)->Lines[0].Figures.Peak, 244);
}

TEST(EndedRunInfoTest, AScriptsTagWinsOverTheWindowsFields) {
    RunInfo stored;
    stored.Board = "tag";
    stored.Note = "tag note";
    stored.Profile = "old";
    RunInfo window;
    window.Board = "typed";
    window.Operator = "Anna";
    window.Job = "J";
    window.Profile = "BGA";
    window.Norm = "SAC305.ini";
    window.Station = "bench";
    // The stored Board and Note win, and every other field, the Profile among them, comes from the
    // window.
    RunInfo expected = window;
    expected.Board = "tag";
    expected.Note = "tag note";
    EXPECT_EQ(EndedRunInfo(stored, window), expected);
    // With nothing stored, the window's fields come through unchanged.
    EXPECT_EQ(EndedRunInfo({}, window), window);
}

} // namespace
