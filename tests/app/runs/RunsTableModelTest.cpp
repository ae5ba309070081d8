/*
 * Tests RunsTableModel against an in-memory RunListSource that makes up runs named "run0", "run1"
 * and so on, counts its page reads, and can be switched to throw on every read. One test shows
 * that the model fetches only the pages the view needs. The other shows that a failed read reaches
 * the Failed signal and leaves the list as it was.
 */
#include "app/runs/RunsTableModel.h"
#include "app/runs/RunListSource.h"
#include "base/Exception.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs "run0" ... in order; fails every read while failing is set.
class RunsInMemory : public RunListSource {
public:
    explicit RunsInMemory(int runs) : runs(runs) {}
    int Count(const CatalogueFilter&) override {
        Check();
        return runs;
    }
    std::vector<CatalogueEntry> Page(const CatalogueQuery&, int offset, int limit) override {
        Check();
        ++pagesRead;
        std::vector<CatalogueEntry> page;
        // The page holds runs offset up to min(runs, offset + limit) − 1, so it comes back short
        // at the end and empty past it.
        for (int run = offset; run < std::min(runs, offset + limit); ++run) {
            CatalogueEntry entry;
            entry.Path = "run" + std::to_string(run);
            // The board is set equal to the path, so column 3 reads "runN".
            entry.Info.Board = entry.Path;
            page.push_back(entry);
        }
        return page;
    }
    std::vector<TrendValue> Trend(const CatalogueFilter&, const std::string&, int) override { return {}; }

    bool failing = false;
    int pagesRead = 0;

private:
    void Check() const {
        if (failing)
            throw EFileError("Catalogue catalogue.sqlite: database is locked");
    }
    int runs;
};

const int BoardColumn = 3;

// A catalogue of any size costs the pages looked at, not a read of every run.
TEST(RunsTableModel, ReadsOnlyThePagesAskedFor) {
    RunsInMemory source(100000);
    RunsTableModel model;
    model.SetSource(&source);
    EXPECT_EQ(model.rowCount(), 100000);
    // Rows 54321 and 54322 come from a single page read, so the model keeps that page for the
    // neighbouring row. Row 100000 lies one past the end and has no data.
    EXPECT_EQ(model.index(54321, BoardColumn).data().toString(), QStringLiteral("run54321"));
    EXPECT_EQ(model.index(54322, BoardColumn).data().toString(), QStringLiteral("run54322"));
    EXPECT_EQ(source.pagesRead, 1);
    EXPECT_FALSE(model.index(100000, BoardColumn).data().isValid());
}

// A failure while the view paints or sorts is told, never thrown through Qt, and the list stays.
TEST(RunsTableModel, AFailedReadIsToldAndLeavesTheList) {
    RunsInMemory source(10);
    RunsTableModel model;
    model.SetSource(&source);
    QSignalSpy failures(&model, &RunsTableModel::Failed);
    source.failing = true;

    EXPECT_FALSE(model.index(0, BoardColumn).data().isValid());
    ASSERT_TRUE(failures.wait(1000));
    EXPECT_EQ(failures.takeFirst().at(0).toString(),
              QStringLiteral("Catalogue catalogue.sqlite: database is locked"));

    // takeFirst above emptied the spy, so a size of 1 means the sort failed and reported exactly
    // once more. The row count and the Start sort column both stay as they were.
    model.sort(BoardColumn, Qt::AscendingOrder);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(model.rowCount(), 10);
    EXPECT_EQ(model.Query().SortColumn, CatalogueColumn::Start) << "the sort that failed is not kept";

    source.failing = false;
    // Once the source works again, Reload fetches fresh pages and row 0 reads "run0".
    model.Reload();
    EXPECT_EQ(model.index(0, BoardColumn).data().toString(), QStringLiteral("run0"));
}

} // namespace
