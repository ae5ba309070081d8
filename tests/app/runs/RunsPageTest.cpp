/*
 * Checks the runs page against a catalogue built from three run files, each written into a
 * temporary runs folder with its info file beside it. Most tests write the runs, open the window
 * with the port message answered, and wait until the catalogue reports itself ready. They then
 * drive the list, the search and filter fields and the page's buttons, and check the model's
 * texts, the window's state or the files written. A ModalScript lives in a scope around each click
 * that opens a dialog and fills that dialog in.
 */
#include "app/support/AppTestSupport.h"

#include "analysis/NormFile.h"
#include "app/chart/ChartBackgroundCurves.h"
#include "app/chart/ChartCurve.h"
#include "app/chart/ChartView.h"
#include "app/chart/RunOverlays.h"
#include "app/runs/RunInfoDialog.h"
#include "app/runs/RunInfoFields.h"
#include "app/runs/RunTrendWindow.h"
#include "app/runs/RunsPage.h"
#include "app/runs/RunsTableModel.h"
#include "app/runs/RunsView.h"
#include "app/runs/TrendPlot.h"
#include "app/window/AnalysisView.h"
#include "app/window/Form1.h"
#include "catalogue/RunInfo.h"
#include "curves/ChartData.h"
#include "curves/CurveFile.h"
#include "curves/ElapsedTime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <qwt_plot_marker.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// A run of one line that rises from 25 ℃ to its peak and falls back, a point a second.
void WriteRun(const std::string& path, double peak) {
    ChartData chart;
    for (int second = 0; second <= 200; ++second) {
        const double temperature =
            second <= 100 ? 25 + (peak - 25) * second / 100.0 : peak - (peak - 25) * (second - 100) / 100.0;
        chart.AddPoint(0, DaysFromSeconds(second), temperature);
        chart.AddPoint(1, DaysFromSeconds(second), temperature - 5);
    }
    SaveCurveFile(chart, path);
}

struct RunCase {
    const char* name;
    double peak;
    RunInfo info;
};

// Three runs of two days: peaks 240, 244 and 248 on line 1 (mean 244, σ 4).
const RunCase runCases[] = {
    {"2026-12-01_08-00-00.Ps", 240, {"Ann", "SN-100", "J-1", "first", "BGA rework", "", "station"}},
    {"2026-12-01_09-00-00.Ps", 244, {"Bob", "SN-200", "J-1", "new paste", "BGA rework", "", "station"}},
    {"2026-12-02_08-00-00.Ps", 248, {"Ann", "SN-300", "J-2", "", "Lead free", "", "station"}},
};

class RunsPageTest : public testing::Test {
protected:
    // The runs folder is created before any file is written into it.
    void WriteRuns() {
        std::filesystem::create_directories(folder.File("runs"));
        for (const RunCase& run : runCases) {
            WriteRun(RunFile(run.name), run.peak);
            WriteRunInfo(RunFile(run.name), run.info);
        }
    }

    // Cataloguing can take a while, so this waits up to 10 s for the catalogue to be ready before
    // a test reads the list.
    void Start() {
        form = ShowWindowAnsweringThePort(folder);
        ASSERT_TRUE(WaitUntil([&] { return form->Runs().Ready(); }, 10000));
    }

    std::string RunFile(const std::string& name) const { return folder.File("runs") + "/" + name; }
    // The runs page is the window's ts4 tab.
    RunsPage& Page() const { return *form->ts4; }
    RunsTableModel& Model() const { return form->Runs().Model(); }
    int Rows() const { return Model().rowCount(); }
    // The column's texts, top to bottom.
    QStringList Column(int column) const {
        QStringList texts;
        for (int row = 0; row < Rows(); ++row)
            texts << Model().index(row, column).data().toString();
        return texts;
    }

    TempFolder folder;
    std::unique_ptr<TForm1> form;
};

TEST_F(RunsPageTest, TheListShowsEveryRunNewestFirstAndSortsByAnyColumn) {
    WriteRuns();
    Start();
    EXPECT_TRUE(Page().chkPlant->isHidden()) << "no plant catalogue is set up";
    ASSERT_EQ(Rows(), 3);
    // The default order is newest start first: 12-02 08:00, then 12-01 09:00, then 12-01 08:00.
    EXPECT_EQ(Column(0), QStringList({"2026-12-02 08:00:00", "2026-12-01 09:00:00", "2026-12-01 08:00:00"}));
    EXPECT_EQ(Column(3), QStringList({"SN-300", "SN-200", "SN-100"}));
    EXPECT_EQ(Column(6), QStringList({"248.0", "244.0", "240.0"}));
    EXPECT_EQ(Model().index(0, 1).data().toString(), QStringLiteral("3:20"));
    EXPECT_EQ(Model().index(0, 2).data().toString(), QStringLiteral("Lead free"));

    // Column 4 holds the operator; the two Ann runs sort ahead of Bob.
    Page().grdRuns->sortByColumn(4, Qt::AscendingOrder);
    EXPECT_EQ(Column(4), QStringList({"Ann", "Ann", "Bob"}));
    Page().grdRuns->sortByColumn(6, Qt::AscendingOrder);
    EXPECT_EQ(Column(6), QStringList({"240.0", "244.0", "248.0"}));
}

// Each case sets one filter, or two in the last case, and expects the boards of column 3 in the
// default newest-first order.
TEST_F(RunsPageTest, SearchAndFiltersNarrowTheList) {
    WriteRuns();
    Start();
    // The search ignores case: "sn-2" finds SN-200 and "PASTE" finds the note "new paste". Asking
    // for a verdict while no norm is set leaves the list empty.
    const struct {
        const char* what;
        std::function<void(RunsPage&)> set;
        QStringList boards;
    } cases[] = {
        {"search a board", [](RunsPage& page) { page.edtRunSearch->setText("sn-2"); }, {"SN-200"}},
        {"search an operator",
         [](RunsPage& page) { page.edtRunSearch->setText("ann"); },
         {"SN-300", "SN-100"}},
        {"search a note", [](RunsPage& page) { page.edtRunSearch->setText("PASTE"); }, {"SN-200"}},
        {"search a job", [](RunsPage& page) { page.edtRunSearch->setText("J-2"); }, {"SN-300"}},
        {"from a day", [](RunsPage& page) { page.dtpRunsFrom->setDate(QDate(2026, 12, 2)); }, {"SN-300"}},
        {"up to a day",
         [](RunsPage& page) { page.dtpRunsTo->setDate(QDate(2026, 12, 1)); },
         {"SN-200", "SN-100"}},
        {"profile", [](RunsPage& page) { page.cmbRunsProfile->setEditText("bga"); }, {"SN-200", "SN-100"}},
        {"verdict without a norm", [](RunsPage& page) { page.cmbRunsVerdict->setCurrentIndex(1); }, {}},
        {"search and day",
         [](RunsPage& page) {
             // "ann" alone matches SN-300 (12-02) and SN-100 (12-01); the end day of 12-01 drops
             // SN-300.
             page.edtRunSearch->setText("ann");
             page.dtpRunsTo->setDate(QDate(2026, 12, 1));
         },
         {"SN-100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(Page());
        EXPECT_EQ(Column(3), c.boards);
        // Back to no filter: every run again.
        Page().edtRunSearch->clear();
        // Each date is set back to its minimum date, and the three-row check below shows the page
        // then applies no date bound.
        Page().dtpRunsFrom->setDate(Page().dtpRunsFrom->minimumDate());
        Page().dtpRunsTo->setDate(Page().dtpRunsTo->minimumDate());
        Page().cmbRunsProfile->setEditText(QString());
        Page().cmbRunsVerdict->setCurrentIndex(0);
        EXPECT_EQ(Rows(), 3);
    }
}

TEST_F(RunsPageTest, DoubleClickOpensTheRunAsOpenDoes) {
    WriteRuns();
    Start();
    QTableView& list = *Page().grdRuns;
    form->pgcSetting->setCurrentWidget(&Page());
    ASSERT_TRUE(WaitUntil([&] { return list.isVisible(); }));
    // Row 1 in newest-first order is runCases[1], the run with peak 244.
    const QModelIndex second = Model().index(1, 3);
    list.scrollTo(second);
    const QPoint where = list.visualRect(second).center();
    // A double click, as the mouse makes it: a click, then the second press.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, where);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, where);
    ASSERT_TRUE(WaitUntil([&] { return form->CurveFileShown() == RunFile(runCases[1].name); }))
        << form->CurveFileShown();
    // The test waits until the meter is no longer busy, and only then reads the analysis figures.
    ASSERT_TRUE(WaitForMeter(*form));
    EXPECT_DOUBLE_EQ(form->Analysis().Current().Lines.at(0).Figures.Peak.value_or(0), 244);
}

TEST_F(RunsPageTest, SelectedRunsAreOverlaidEachInItsOwnColour) {
    WriteRuns();
    Start();
    // With every row selected, the overlay button draws three curves. Row 0 is the newest run, so
    // curve 0 takes runCases[2]'s name as its title.
    Page().grdRuns->selectAll();
    QTest::mouseClick(Page().btnRunOverlay, Qt::LeftButton);
    const RunOverlays& overlays = form->Overlays();
    ASSERT_EQ(overlays.Count(), 3);
    EXPECT_NE(overlays.Curve(0, 0).pen().color(), overlays.Curve(1, 0).pen().color());
    EXPECT_NE(overlays.Curve(1, 0).pen().color(), overlays.Curve(2, 0).pen().color());
    EXPECT_EQ(overlays.Curve(0, 0).title().text(), QString::fromLatin1(runCases[2].name));
    EXPECT_TRUE(overlays.Curve(0, 0).testItemAttribute(QwtPlotItem::Legend));
    EXPECT_EQ(overlays.Curve(0, 0).dataSize(), 201u);

    // An empty selection makes the same button remove every overlay.
    Page().grdRuns->clearSelection();
    QTest::mouseClick(Page().btnRunOverlay, Qt::LeftButton);
    EXPECT_EQ(overlays.Count(), 0);
}

// Peaks 240, 244, 248: mean 244, σ 4; against limits 230 to 260, Cp = 30 / 24 = 1.25 and
// Cpk = min(16, 14) / 12 = 1.1667.
TEST_F(RunsPageTest, TheTrendShowsTheFiguresStatisticsAgainstTheNormInForce) {
    WriteRuns();
    Start();
    ProcessNorm norm;
    norm.LimitsOf(LimitedFigure::Peak) = {230.0, 260.0};
    form->Analysis().SetNorm(norm);
    QTest::mouseClick(Page().btnRunTrend, Qt::LeftButton);
    RunTrendWindow* trend = form->Runs().Trend();
    ASSERT_NE(trend, nullptr);
    EXPECT_TRUE(trend->isVisible());
    trend->cmbTrendFigure->setCurrentText("peak_c");
    const TrendStatistics& statistics = trend->Statistics();
    EXPECT_EQ(statistics.Count, 3);
    EXPECT_NEAR(statistics.Mean.value_or(0), 244, 1e-9);
    // σ is the sample deviation: the deviations −4, 0 and 4 give squares summing to 32, and 32 /
    // (3 − 1) = 16, whose root is 4. The population formula would give about 3.27.
    EXPECT_NEAR(statistics.Sigma.value_or(0), 4, 1e-9);
    EXPECT_NEAR(statistics.Cp.value_or(0), 1.25, 1e-9);
    EXPECT_NEAR(statistics.Cpk.value_or(0), 14.0 / 12, 1e-9);
    EXPECT_EQ(trend->lblTrendStatistics->text(),
              QString::fromUtf8("n = 3   mean = 244.00   σ = 4.00   Cp = 1.25   Cpk = 1.17"));

    // The plot: a point a run, the mean, ±3σ and the norm's limits.
    EXPECT_EQ(trend->pltTrend->Points().dataSize(), 3u);
    // Points run oldest first, so the third point is the newest run at 248. The ±3σ lines lie at
    // 244 ± 12, which gives 256 and 232.
    EXPECT_DOUBLE_EQ(trend->pltTrend->Points().sample(2).y(), 248);
    EXPECT_NEAR(trend->pltTrend->Mean().yValue(), 244, 1e-9);
    EXPECT_NEAR(trend->pltTrend->UpperSigma().yValue(), 256, 1e-9);
    EXPECT_NEAR(trend->pltTrend->LowerSigma().yValue(), 232, 1e-9);
    EXPECT_TRUE(trend->pltTrend->UpperLimit().isVisible());
    EXPECT_DOUBLE_EQ(trend->pltTrend->UpperLimit().yValue(), 260);
    EXPECT_DOUBLE_EQ(trend->pltTrend->LowerLimit().yValue(), 230);

    // Line 2 lies 5 ℃ lower; the filters narrow the trend as they narrow the list.
    trend->cmbTrendLine->setCurrentIndex(1);
    EXPECT_NEAR(trend->Statistics().Mean.value_or(0), 239, 1e-9);
    Page().edtRunSearch->setText("ann");
    EXPECT_EQ(trend->Statistics().Count, 2);
    EXPECT_NEAR(trend->Statistics().Mean.value_or(0), 239, 1e-9);
    EXPECT_EQ(trend->lblTrendStatistics->text().left(6), QStringLiteral("n = 2 "));

    trend->SavePicture(folder.File("trend.svg"));
    EXPECT_NE(folder.Read("trend.svg").find("<svg"), std::string::npos);
    trend->SavePicture(folder.File("trend.png"));
    // A PNG file begins with one non-text byte followed by "PNG", which is why the check skips
    // byte 0.
    EXPECT_EQ(folder.Read("trend.png").substr(1, 3), "PNG");
}

TEST_F(RunsPageTest, ARunsInformationIsEditedFromTheList) {
    WriteRuns();
    Start();
    // Row 0 is the newest run, runCases[2] with board SN-300.
    Page().grdRuns->selectRow(0);
    {
        ModalScript script({[](QWidget* modal) {
            auto* dialog = qobject_cast<RunInfoDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            RunInfoFields& fields = *dialog->Fields();
            EXPECT_EQ(fields.edtBoard->text(), QStringLiteral("SN-300"));
            fields.edtBoard->setFocus();
            fields.edtBoard->selectAll();
            // The keys replace the whole board because its text was selected first. Enter then
            // moves the focus on instead of closing the dialog, and the script closes it with
            // accept.
            QTest::keyClicks(fields.edtBoard, QStringLiteral("SN-301"));
            QTest::keyClick(fields.edtBoard, Qt::Key_Return);
            EXPECT_TRUE(dialog->isVisible()) << "Enter moved on and did not close the dialog";
            dialog->accept();
        }});
        QTest::mouseClick(Page().btnRunEdit, Qt::LeftButton);
    }
    EXPECT_TRUE(WaitUntil([&] { return Model().index(0, 3).data().toString() == QStringLiteral("SN-301"); }));
    // The info file is read back from disk to show that the edit was saved there, and not only
    // shown in the list.
    const RunInfo info = ReadRunInfo(RunFile(runCases[2].name));
    EXPECT_EQ(info.Board, "SN-301");
    // What the program recorded by itself stays.
    EXPECT_EQ(info.Profile, "Lead free");
    EXPECT_EQ(info.Operator, "Ann");
}

TEST_F(RunsPageTest, UseAsReferenceLoadsTheSelectedRun) {
    WriteRuns();
    Start();
    // Row 2 is the oldest run, runCases[0].
    Page().grdRuns->selectRow(2);
    QTest::mouseClick(Page().btnRunReference, Qt::LeftButton);
    ASSERT_TRUE(form->Analysis().Reference().IsLoaded());
    EXPECT_EQ(form->Analysis().Reference().FileName(), RunFile(runCases[0].name));
}

// An added folder is remembered in the settings file and its runs join the list.
TEST_F(RunsPageTest, AddFolderCataloguesItsRunsToo) {
    WriteRuns();
    const std::string other = folder.File("bench2");
    std::filesystem::create_directories(other);
    // The extra run is dated 11-30, older than every run in the main folder, so it lands last in
    // the list with its peak of 250.
    WriteRun(other + "/2026-11-30_07-00-00.Ps", 250);
    Start();
    ASSERT_EQ(Rows(), 3);
    {
        ModalScript script({[&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            // The path goes into the file dialog's "fileNameEdit" line edit, and accepting the
            // dialog chooses it.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QString::fromStdString(other));
            static_cast<QDialog*>(dialog)->accept();
        }});
        QTest::mouseClick(Page().btnRunsFolder, Qt::LeftButton);
    }
    EXPECT_TRUE(WaitUntil([&] { return Rows() == 4; }, 10000));
    EXPECT_EQ(Column(6).last(), QStringLiteral("250.0"));
    // The settings file stores the folder under [Catalogue] Folders=, which lets it be found again
    // at the next start.
    EXPECT_NE(folder.Read("thermograph.INI").find("[Catalogue]\r\nFolders=" + other), std::string::npos)
        << folder.Read("thermograph.INI");
}

// Before the first run there is no catalogue yet; the folder is kept for it all the same.
TEST_F(RunsPageTest, AFolderAddedBeforeTheFirstRunIsKept) {
    form = ShowWindowAnsweringThePort(folder);
    // No run has been written, so the catalogue is not ready, yet the folder added below still
    // reaches the settings file.
    ASSERT_FALSE(form->Runs().Ready());
    const std::string other = folder.File("bench2");
    std::filesystem::create_directories(other);
    {
        ModalScript script({[&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QString::fromStdString(other));
            static_cast<QDialog*>(dialog)->accept();
        }});
        QTest::mouseClick(Page().btnRunsFolder, Qt::LeftButton);
    }
    EXPECT_NE(folder.Read("thermograph.INI").find("[Catalogue]\r\nFolders=" + other), std::string::npos);
}

TEST_F(RunsPageTest, ReportSavesTheSelectedRunsPdfReport) {
    WriteRuns();
    Start();
    // Row 1 is runCases[1]. The report opens that run first, as the check on CurveFileShown
    // confirms, and only after the meter is idle does the PDF appear.
    Page().grdRuns->selectRow(1);
    const std::string pdf = folder.File("report.pdf");
    {
        ModalScript script({[&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QString::fromStdString(pdf));
            static_cast<QDialog*>(dialog)->accept();
        }});
        QTest::mouseClick(Page().btnRunReport, Qt::LeftButton);
        ASSERT_TRUE(WaitForMeter(*form));
        ASSERT_TRUE(WaitUntil([&] { return folder.Exists("report.pdf"); }));
    }
    // Every PDF file begins with "%PDF-".
    EXPECT_EQ(folder.Read("report.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(form->CurveFileShown(), RunFile(runCases[1].name));
}

} // namespace
