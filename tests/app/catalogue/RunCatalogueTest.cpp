/*
 * Tests RunCatalogue, which keeps catalogue entries of runs in a SQLite file. Entries go in
 * through Upsert and Apply, and come back through Entry, Count, Page, Trend and Unreadable under
 * filters, sort orders and page slices. Further tests cover fills without secondary indexes, files
 * that are damaged or carry a newer version, and the data version another connection sees. Each
 * test opens its catalogue in a fresh unique folder, which TearDown removes. Each starts from four
 * fixture entries: three readable runs with different verdicts and details, and one with only an
 * error.
 */
#include "app/catalogue/RunCatalogue.h"

#include "app/catalogue/CatalogueIndexNames.h"
#include "app/catalogue/CatalogueSchema.h"
#include "app/catalogue/CatalogueTestFiles.h"
#include "base/Exception.h"
#include "support/FileBytes.h"
#include "support/UniqueFolder.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

// Derives every figure from peak so the expectations can be traced: for peak 245 the duration is
// 545 s, the window index 45, Line2's peak 241 and the time above liquidus 65 s on both lines.
CatalogueEntry RunEntry(const std::string& name, const std::string& start, double peak,
                        std::optional<Verdict> verdict, RunInfo info) {
    CatalogueEntry entry;
    entry.Path = "/runs/" + name;
    entry.FileName = name;
    entry.Start = start;
    entry.DurationSeconds = 300 + peak;
    entry.OverallVerdict = verdict;
    // The window index is set only for an entry with a verdict, so c.Ps carries none.
    entry.WindowIndex = verdict ? std::optional<double>(peak - 200) : std::nullopt;
    entry.Info = std::move(info);
    for (const char* lineName : {"Line1", "Line2"}) {
        CatalogueLine line;
        line.Name = lineName;
        line.Points = 600;
        line.Figures.Points = 598;
        line.Figures.Peak = line.Name == "Line1" ? peak : peak - 4;
        line.Figures.TimeAboveLiquidus = peak - 180;
        line.LineVerdict = verdict;
        entry.Lines.push_back(line);
    }
    entry.RunStamp = {1234, 5678};
    return entry;
}

RunInfo Info(std::string board, std::string operatorName, std::string job, std::string note,
             std::string profile) {
    RunInfo info;
    info.Board = std::move(board);
    info.Operator = std::move(operatorName);
    info.Job = std::move(job);
    info.Note = std::move(note);
    info.Profile = std::move(profile);
    return info;
}

class RunCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // c.Ps has no verdict; d.Ps, the unreadable one, carries an error and a start but no lines
        // and no run information.
        entries = {
            RunEntry("a.Ps", "2026-12-10T09:00:00", 245, Verdict::Pass,
                     Info("SN-12345", "Anna Müller", "J1", "first", "BGA rework")),
            RunEntry("b.Ps", "2026-12-11T14:00:00", 252, Verdict::Fail,
                     Info("sn-99999", "Bob", "J2", "reflow ok", "Lead-free")),
            RunEntry("c.Ps", "2026-12-12T23:59:59", 240, std::nullopt,
                     Info("ÄRGER-1", "ANNA", "J12345", "", "bga REWORK")),
        };
        CatalogueEntry unreadable;
        unreadable.Path = "/runs/d.Ps";
        unreadable.FileName = "d.Ps";
        unreadable.Start = "2026-12-13T00:00:00";
        unreadable.Error = "Cannot open file /runs/d.Ps";
        entries.push_back(unreadable);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Database() const { return (folder / "catalogue.sqlite").u8string(); }

    static std::vector<std::string> Names(const std::vector<CatalogueEntry>& page) {
        std::vector<std::string> names;
        for (const CatalogueEntry& entry : page)
            names.push_back(entry.FileName);
        return names;
    }

    fs::path folder = CreateUniqueFolder("run-catalogue-");
    std::vector<CatalogueEntry> entries;
};

// The extra fields, among them a note with a line break, a comma and quotes, a negative stamp and
// a gapped line, make the round trip through EntryText cover more than RunEntry fills; entries[3]
// checks that an error-only entry survives too.
TEST_F(RunCatalogueTest, AnEntryReadsBackAsItWasWritten) {
    RunCatalogue catalogue(Database());
    CatalogueEntry entry = entries[0];
    entry.Info.Note = "zwei\nZeilen, \"quoted\"";
    entry.Info.Norm = "SAC305.ini";
    entry.Info.Station = "Platz 3";
    entry.NormError = "";
    entry.InfoStamp = {17, -3};
    entry.Thresholds.Liquidus = 221.5;
    entry.Lines[1].Figures.Gapped = true;
    entry.Lines[1].Figures.MaxFall = -2.25;
    entry.Lines[1].WindowIndex = 12.5;
    catalogue.Upsert(entry);
    catalogue.Upsert(entries[3]);
    ASSERT_TRUE(catalogue.Entry(entry.Path));
    EXPECT_EQ(EntryText(*catalogue.Entry(entry.Path)), EntryText(entry));
    EXPECT_EQ(EntryText(*catalogue.Entry(entries[3].Path)), EntryText(entries[3]));
    EXPECT_FALSE(catalogue.Entry("/runs/none.Ps"));

    // An upsert replaces the entry of its path.
    entry.Info.Board = "replaced";
    catalogue.Upsert(entry);
    EXPECT_EQ(catalogue.Entry(entry.Path)->Info.Board, "replaced");
    // Two entries remain after the second Upsert, so it replaced the row of that path instead of
    // adding one.
    EXPECT_EQ(catalogue.Count({}), 2);
}

TEST_F(RunCatalogueTest, FiltersAndSearch) {
    RunCatalogue catalogue(Database());
    catalogue.Apply(entries, {});
    struct Case {
        const char* Name;
        CatalogueFilter Filter;
        std::set<std::string> Expected;
    };
    // Builds each case's filter from a default one, so a case sets only the fields it tests.
    const auto filter = [](auto setter) {
        CatalogueFilter f;
        setter(f);
        return f;
    };
    // Worked cases: Until 2026-12-12 keeps c.Ps at 23:59:59 but not d.Ps at midnight of the 13th;
    // "sN-" matches both SN-12345 and sn-99999, and "är" matches ÄRGER-1; Search finds 12345 in
    // a.Ps's board and in c.Ps's job J12345 but not "lead" in b.Ps's profile; "_" and "%" count
    // only as literal characters, which no entry holds; Incomplete finds nothing, although c.Ps
    // has no verdict.
    const Case cases[] = {
        {"none", {}, {"a.Ps", "b.Ps", "c.Ps", "d.Ps"}},
        {"since", filter([](auto& f) { f.Since = "2026-12-11"; }), {"b.Ps", "c.Ps", "d.Ps"}},
        {"until takes the whole day",
         filter([](auto& f) { f.Until = "2026-12-12"; }),
         {"a.Ps", "b.Ps", "c.Ps"}},
        {"one day", filter([](auto& f) { f.Since = f.Until = "2026-12-11"; }), {"b.Ps"}},
        {"board in any case", filter([](auto& f) { f.Board = "sN-"; }), {"a.Ps", "b.Ps"}},
        {"board beyond ASCII", filter([](auto& f) { f.Board = "är"; }), {"c.Ps"}},
        {"operator", filter([](auto& f) { f.Operator = "anna"; }), {"a.Ps", "c.Ps"}},
        {"profile", filter([](auto& f) { f.Profile = "BGA"; }), {"a.Ps", "c.Ps"}},
        {"pass", filter([](auto& f) { f.RunVerdict = Verdict::Pass; }), {"a.Ps"}},
        {"fail", filter([](auto& f) { f.RunVerdict = Verdict::Fail; }), {"b.Ps"}},
        {"incomplete", filter([](auto& f) { f.RunVerdict = Verdict::Incomplete; }), {}},
        {"search board and job", filter([](auto& f) { f.Search = "12345"; }), {"a.Ps", "c.Ps"}},
        {"search note", filter([](auto& f) { f.Search = "REFLOW"; }), {"b.Ps"}},
        {"search operator", filter([](auto& f) { f.Search = "müller"; }), {"a.Ps"}},
        {"search takes no wildcards", filter([](auto& f) { f.Search = "_"; }), {}},
        {"search takes no percent", filter([](auto& f) { f.Search = "%"; }), {}},
        {"search leaves the profile", filter([](auto& f) { f.Search = "lead"; }), {}},
        {"together",
         filter([](auto& f) {
             f.Operator = "anna";
             f.RunVerdict = Verdict::Pass;
             f.Since = "2026-12-01";
         }),
         {"a.Ps"}},
    };
    // Each case reads the page as a set, since order is not under test here, and Count must agree
    // with its size.
    for (const Case& c : cases) {
        CatalogueQuery query;
        query.Filter = c.Filter;
        const std::vector<std::string> names = Names(catalogue.Page(query, 0, 100));
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), c.Expected) << c.Name;
        EXPECT_EQ(catalogue.Count(c.Filter), static_cast<int>(c.Expected.size())) << c.Name;
    }
}

TEST_F(RunCatalogueTest, PagesOfASortedQuery) {
    RunCatalogue catalogue(Database());
    catalogue.Apply(entries, {});
    struct Case {
        CatalogueColumn Column;
        bool Descending;
        std::vector<std::string> Order;
    };
    // Worked orders: Peak1 ascending reads d.Ps, then 240, 245 and 252; Peak2 descending reads
    // 248, 241, 236 and then d.Ps; by verdict, the two runs without one come before Fail, and Fail
    // before Pass.
    const Case cases[] = {
        {CatalogueColumn::Start, true, {"d.Ps", "c.Ps", "b.Ps", "a.Ps"}},
        {CatalogueColumn::Start, false, {"a.Ps", "b.Ps", "c.Ps", "d.Ps"}},
        // An empty figure sorts before every number.
        {CatalogueColumn::Peak1, false, {"d.Ps", "c.Ps", "a.Ps", "b.Ps"}},
        {CatalogueColumn::Peak2, true, {"b.Ps", "a.Ps", "c.Ps", "d.Ps"}},
        {CatalogueColumn::Operator, false, {"d.Ps", "ANNA", "Anna Müller", "Bob"}},
        {CatalogueColumn::Verdict, false, {"c.Ps", "d.Ps", "b.Ps", "a.Ps"}},
    };
    for (const Case& c : cases) {
        CatalogueQuery query;
        query.SortColumn = c.Column;
        query.Descending = c.Descending;
        std::vector<std::string> order;
        // For the operator column the operator's name is recorded instead of the file name, except
        // for d.Ps, which has no operator.
        for (const CatalogueEntry& entry : catalogue.Page(query, 0, 10))
            order.push_back(c.Column == CatalogueColumn::Operator && !entry.Info.Operator.empty()
                                ? entry.Info.Operator
                                : entry.FileName);
        EXPECT_EQ(order, c.Order) << static_cast<int>(c.Column) << " " << c.Descending;
        // Pages are slices of the same order.
        const std::vector<std::string> middle = Names(catalogue.Page(query, 1, 2));
        ASSERT_EQ(middle.size(), 2u);
        EXPECT_EQ(catalogue.Page(query, 1, 2)[0].FileName, catalogue.Page(query, 0, 10)[1].FileName);
        EXPECT_EQ(catalogue.Page(query, 1, 2)[1].FileName, catalogue.Page(query, 0, 10)[2].FileName);
    }
}

TEST_F(RunCatalogueTest, TrendValuesInStartOrderWithoutEmptyFigures) {
    RunCatalogue catalogue(Database());
    catalogue.Apply(entries, {});
    std::vector<std::pair<std::string, double>> values;
    for (const TrendValue& value : catalogue.Trend({}, "peak_c", 2))
        values.emplace_back(value.Start, value.Value);
    EXPECT_EQ(values,
              (std::vector<std::pair<std::string, double>>{
                  {"2026-12-10T09:00:00", 241}, {"2026-12-11T14:00:00", 248}, {"2026-12-12T23:59:59", 236}}));
    CatalogueFilter passing;
    passing.RunVerdict = Verdict::Pass;
    // Only a.Ps passes, and its time above liquidus is 245 − 180 = 65 s.
    ASSERT_EQ(catalogue.Trend(passing, "time_above_liquidus_s", 1).size(), 1u);
    EXPECT_EQ(catalogue.Trend(passing, "time_above_liquidus_s", 1)[0].Value, 65);
    // An unknown column name and a third line, where the entries have two, are both refused with
    // an Exception.
    EXPECT_THROW(catalogue.Trend({}, "peak", 1), Exception);
    EXPECT_THROW(catalogue.Trend({}, "peak_c", 3), Exception);
}

TEST_F(RunCatalogueTest, UnreadableRunsAreListedWithTheirErrors) {
    RunCatalogue catalogue(Database());
    catalogue.Apply(entries, {});
    const std::vector<CatalogueEntry> unreadable = catalogue.Unreadable();
    ASSERT_EQ(unreadable.size(), 1u);
    EXPECT_EQ(unreadable[0].Path, "/runs/d.Ps");
    EXPECT_EQ(unreadable[0].Error, "Cannot open file /runs/d.Ps");
}

TEST_F(RunCatalogueTest, ApplyRemovesAndReplacesInOneGo) {
    RunCatalogue catalogue(Database());
    catalogue.Apply(entries, {});
    CatalogueEntry changed = entries[1];
    changed.Info.Job = "J2b";
    // One Apply drops a.Ps, passes over a path it does not hold and replaces b.Ps, leaving 4 − 1 =
    // 3 entries.
    catalogue.Apply({changed}, {"/runs/a.Ps", "/runs/none.Ps"});
    EXPECT_EQ(catalogue.Count({}), 3);
    EXPECT_FALSE(catalogue.Entry("/runs/a.Ps"));
    EXPECT_EQ(catalogue.Entry("/runs/b.Ps")->Info.Job, "J2b");
}

// A fill runs without the secondary indexes, which are there again after it, also when it failed; an
// opening that may write makes those a killed fill left missing, a reading one leaves them be.
TEST_F(RunCatalogueTest, AFillWithoutIndexesEndsWithAllOfThem) {
    std::set<std::string> all;
    for (const CatalogueIndex& index : CatalogueIndexes())
        all.insert(index.Name.toStdString());
    RunCatalogue catalogue(Database());
    EXPECT_EQ(RunIndexNames(Database()), all);
    catalogue.FillWithoutIndexes([&] {
        EXPECT_EQ(RunIndexNames(Database()), std::set<std::string>{});
        catalogue.Apply(entries, {});
    });
    EXPECT_EQ(RunIndexNames(Database()), all);
    EXPECT_EQ(catalogue.Count({}), 4);
    // A failing fill still restores the indexes and lets the callback's exception through as its
    // own type.
    EXPECT_THROW(catalogue.FillWithoutIndexes([] { throw EFileError("failed"); }), EFileError);
    EXPECT_EQ(RunIndexNames(Database()), all);

    {
        // A raw connection under its own name drops every index, as a fill killed before its end
        // would leave them; the block ends the handle before removeDatabase.
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "killed fill");
        database.setDatabaseName(QString::fromStdString(Database()));
        ASSERT_TRUE(database.open());
        for (const CatalogueIndex& index : CatalogueIndexes())
            QSqlQuery(database).exec("DROP INDEX " + index.Name);
        database.close();
    }
    QSqlDatabase::removeDatabase("killed fill");
    // Each temporary catalogue is opened and closed within one statement; only the Repair opening
    // puts the indexes back.
    RunCatalogue(Database(), CatalogueOpening::Trust);
    EXPECT_EQ(RunIndexNames(Database()), std::set<std::string>{});
    RunCatalogue(Database(), CatalogueOpening::Repair);
    EXPECT_EQ(RunIndexNames(Database()), all);
}

TEST_F(RunCatalogueTest, ADamagedFileIsMovedAsideAndNeverReplaced) {
    // The first garbage is plain text; the second begins with SQLite's header string, so its
    // damage lies past the header.
    const std::string garbage[] = {"this is no database at all, but text of some length" +
                                       std::string(4096, 'x'),
                                   std::string("SQLite format 3\0", 16) + std::string(8192, '\xff')};
    std::vector<std::string> moved;
    for (const std::string& bytes : garbage) {
        // The temporary stream is closed at the end of the statement, before the catalogue opens
        // the file.
        std::ofstream(Database(), std::ios::binary) << bytes;
        // A writing opening moves the damaged file aside and starts an empty catalogue, so one
        // upsert gives a count of 1.
        RunCatalogue catalogue(Database());
        catalogue.Upsert(entries[0]);
        EXPECT_EQ(catalogue.Count({}), 1);
        EXPECT_TRUE(ReadBytes(catalogue.MovedAside()) == bytes);
        moved.push_back(catalogue.MovedAside());
    }
    // The second damaged file goes to .bad.1 because .bad already holds the first one, which is
    // kept.
    EXPECT_EQ(moved, (std::vector<std::string>{Database() + ".bad", Database() + ".bad.1"}));
}

TEST_F(RunCatalogueTest, AReadingConnectionDoesNotMoveTheFile) {
    std::ofstream(Database(), std::ios::binary) << "no database" << std::string(4096, 'x');
    try {
        // A Trust opening must throw an EFileError naming the path, and must leave the file where
        // it is.
        RunCatalogue catalogue(Database(), CatalogueOpening::Trust);
        FAIL() << "opened";
    } catch (const EFileError& error) {
        EXPECT_NE(error.Message().find(Database()), std::string::npos) << error.Message();
    }
    EXPECT_TRUE(fs::exists(Database()));
    EXPECT_FALSE(fs::exists(Database() + ".bad"));
}

TEST_F(RunCatalogueTest, ACatalogueOfANewerProgramIsRefusedAndKept) {
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "newer");
        database.setDatabaseName(QString::fromStdString(Database()));
        ASSERT_TRUE(database.open());
        // A user_version of 99 is what the catalogue has to refuse as written by a newer program.
        QSqlQuery(database).exec("PRAGMA user_version=99");
        database.close();
    }
    QSqlDatabase::removeDatabase("newer");
    const std::string before = ReadBytes(Database());
    try {
        RunCatalogue catalogue(Database());
        FAIL() << "opened";
    } catch (const EFileError& error) {
        EXPECT_NE(error.Message().find("newer"), std::string::npos) << error.Message();
    }
    // The refused file keeps every byte and is not moved aside, unlike a damaged one.
    EXPECT_TRUE(ReadBytes(Database()) == before);
    EXPECT_FALSE(fs::exists(Database() + ".bad"));
}

TEST_F(RunCatalogueTest, TheDataVersionTellsAnotherConnectionsChanges) {
    RunCatalogue reader(Database(), CatalogueOpening::Trust);
    RunCatalogue writer(Database());
    // Two reads with no change between them must give the same value, and the writer's upsert on
    // its own connection must change the value the reader sees.
    const std::int64_t before = reader.DataVersion();
    EXPECT_EQ(reader.DataVersion(), before);
    writer.Upsert(entries[0]);
    const std::int64_t after = reader.DataVersion();
    EXPECT_NE(after, before);
    EXPECT_EQ(reader.DataVersion(), after);
    EXPECT_EQ(reader.Count({}), 1);
}

} // namespace
