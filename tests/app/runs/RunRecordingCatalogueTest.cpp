#include "app/support/AppTestSupport.h"

#include "app/cli/ProgramRun.h"
#include "app/runs/RunInfoFields.h"
#include "app/runs/RunsPage.h"
#include "app/runs/RunsTableModel.h"
#include "app/runs/RunsView.h"
#include "app/window/Form1.h"
#include "catalogue/RunInfo.h"
#include "curves/ChartData.h"
#include "curves/CurveFile.h"
#include "curves/ElapsedTime.h"
#include "support/GuiStallWatch.h"
#include "support/MeterSim.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

class RunRecordingCatalogueTest : public testing::Test {
protected:
    RunsTableModel& Model() const { return form->Runs().Model(); }
    // The row of the run file; -1 when the list does not show it.
    int RowOf(const std::string& runFile) const {
        for (int row = 0; row < Model().rowCount(); ++row)
            if (Model().EntryAt(row)->Path == runFile)
                return row;
        return -1;
    }

    TempFolder folder;
    std::unique_ptr<TForm1> form;
};

// The entry's fields and what the program records by itself end up beside the run's file, and
// the run in the list, without the GUI thread stalling while it is catalogued.
TEST_F(RunRecordingCatalogueTest, ARecordedRunGetsItsInfoFileAndAppearsInTheList) {
    MeterSim meter;
    folder.Write("thermograph.INI", "[Ports]\r\nCOM1=" + meter.Path() + "\r\n[Station]\r\nName=Bench 3\r\n");
    form = std::make_unique<TForm1>(AppFiles::InFolder(folder.Path(), folder.Path()));
    {
        ModalBoxAnswer unexpected(QMessageBox::Ok, ModalBoxAnswer::Expect::None);
        form->show();
    }
    // No run yet, no run archive folder: the catalogue starts with the first run.
    EXPECT_FALSE(form->Runs().Ready());
    form->ts4->grpRunInfo->SetEntry({"Ann", "SN-4711", "J-9", "new nozzle"});
    StoreShortProfile(*form, "0");

    QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
    ASSERT_TRUE(WaitForMeter(*form));
    ASSERT_TRUE(Find<QTimer>(*form, "tmrData")->isActive());
    while (Find<QTimer>(*form, "tmrData")->isActive() && form->Session().ElapsedSeconds < 100)
        TickAndWait(*form);
    // From the run's end until it is listed: the cataloguing is the worker's.
    GuiStallWatch stalls;
    ASSERT_TRUE(WaitForArchive(*form));
    const std::string runFile =
        folder.File("runs") + "/" +
        std::filesystem::u8path(form->Session().Archive.LastRunShown).filename().u8string();

    ASSERT_TRUE(WaitUntil([&] { return form->Runs().Ready() && RowOf(runFile) >= 0; }, 10000));
    const RunInfo info = ReadRunInfo(runFile);
    EXPECT_EQ(info.Operator, "Ann");
    EXPECT_EQ(info.Board, "SN-4711");
    EXPECT_EQ(info.Job, "J-9");
    EXPECT_EQ(info.Note, "new nozzle");
    EXPECT_EQ(info.Station, "Bench 3");
    EXPECT_EQ(Model().index(RowOf(runFile), 3).data().toString(), QStringLiteral("SN-4711"));
    EXPECT_LE(stalls.LongestGapMs(), 50) << "the GUI thread stalled";

    // The next board is scanned afresh; operator and job stay.
    const NextRunEntry next = form->ts4->grpRunInfo->Entry();
    EXPECT_EQ(next.Board, "");
    EXPECT_EQ(next.Note, "");
    EXPECT_EQ(next.Operator, "Ann");
    EXPECT_EQ(next.Job, "J-9");
}

// A script's "--tag" in another process shows in the open window's list without a restart.
TEST_F(RunRecordingCatalogueTest, ATagFromTheCommandLineShowsInTheOpenWindowsList) {
    namespace fs = std::filesystem;
    const fs::path executable = fs::u8path(folder.File("thermograph"));
    fs::copy_file(THERMOGRAPH_PATH, executable);
    fs::create_directories(fs::u8path(folder.File("runs")));
    const std::string runFile = folder.File("runs") + "/2026-12-03_10-00-00.Ps";
    ChartData chart;
    for (int second = 0; second <= 60; ++second)
        chart.AddPoint(0, DaysFromSeconds(second), 25 + second);
    SaveCurveFile(chart, runFile);

    form = ShowWindowAnsweringThePort(folder);
    ASSERT_TRUE(WaitUntil([&] { return form->Runs().Ready() && RowOf(runFile) >= 0; }, 10000));
    EXPECT_EQ(Model().index(RowOf(runFile), 3).data().toString(), QString());

    const Finished tag =
        RunWithoutDisplay({"--tag", QString::fromStdString(runFile), "--board", "SN-from-MES"},
                          QString::fromStdString(executable.u8string()));
    ASSERT_EQ(tag.Status, 0) << tag.Err.toStdString();
    EXPECT_TRUE(WaitUntil(
        [&] { return Model().index(RowOf(runFile), 3).data().toString() == QStringLiteral("SN-from-MES"); },
        5000));
}

} // namespace
