#include "app/support/AppTestSupport.h"

#include "app/chart/ChartView.h"
#include "app/grid/GridView.h"
#include "app/meter/MeterLink.h"
#include "app/window/Form1.h"
#include "curves/ChartData.h"
#include "curves/ElapsedTime.h"
#include "support/MeterSim.h"

#include <QAbstractButton>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::string PollPv1 = "04 30 30 31 31 50 56 05";

class MeterThreadTest : public testing::Test {
protected:
    void Start(const std::vector<std::string>& meterArgs = {}) {
        meter = std::make_unique<MeterSim>(meterArgs);
        form = ShowWindowWithCom1(folder, meter->Path());
        ASSERT_TRUE(form->Session().Port.Connected);
    }

    std::size_t CountFrames(const std::string& frame) const {
        const auto frames = meter->LoggedFrames();
        return static_cast<std::size_t>(std::count(frames.begin(), frames.end(), frame));
    }

    ChartData& Chart() const { return Find<ChartView>(*form, "iPlot1")->Data(); }

    TempFolder folder;
    std::unique_ptr<MeterSim> meter;
    std::unique_ptr<TForm1> form;
};

TEST_F(MeterThreadTest, TheWindowStaysResponsiveWhileRecordingAndDownloading) {
    ASSERT_NO_FATAL_FAILURE(Start());
    QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Chart().PointCount(1) >= 3; }, 10000));
    QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Find<QPushButton>(*form, "btnDownLoad")->isEnabled(); }));

    Find<GridView>(*form, "Grid")->Model().SetCurrentCell(1, 1);
    ModalBoxAnswer confirmation(QMessageBox::Ok);
    Find<QPushButton>(*form, "btnDownLoad")->click();
    std::vector<int> barValues;
    ASSERT_TRUE(WaitUntil([&] {
        if (barValues.empty() || barValues.back() != Find<QProgressBar>(*form, "pb1")->value())
            barValues.push_back(Find<QProgressBar>(*form, "pb1")->value());
        return !form->Meter().Busy() && !confirmation.Boxes().empty() &&
               !Find<QProgressBar>(*form, "pb1")->isVisible();
    }));
    // The bar moved while the window ran, not only at the end. How long the window may stall is
    // measured by the GUI-stall benchmarks, not here.
    EXPECT_GT(barValues.size(), 10u);
}

// The timer falls due every 50 ms; a tick's three polls take over 300 ms. The ticks that fall
// due meanwhile are dropped: nothing piles up, and the x values still step by one second.
TEST_F(MeterThreadTest, ATickThatFallsDueWhileTheLastOneRunsIsSkipped) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Find<QTimer>(*form, "tmrData")->setInterval(50);
    int timeouts = 0;
    QObject::connect(Find<QTimer>(*form, "tmrData"), &QTimer::timeout, [&timeouts] { ++timeouts; });
    QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Chart().PointCount(1) >= 4; }, 10000));
    Find<QTimer>(*form, "tmrData")->stop();
    const int timeoutsAtStop = timeouts;

    // Only the tick in progress, if any, is left to finish.
    ASSERT_TRUE(WaitForMeter(*form, 1000));
    const int ticks = Chart().PointCount(0);
    EXPECT_GT(timeoutsAtStop, 2 * ticks);
    EXPECT_EQ(CountFrames(PollPv1), static_cast<std::size_t>(ticks));
    EXPECT_EQ(form->Session().ElapsedSeconds, ticks);
    for (int i = 0; i < ticks; ++i)
        EXPECT_EQ(Chart().PointX(0, i), DaysFromSeconds(i + 1)) << i;
    QTest::qWait(400);
    EXPECT_EQ(CountFrames(PollPv1), static_cast<std::size_t>(ticks)) << "a tick was queued";
}

// The user may move the selection while an upload runs: the row made current at its start is
// the one filled, and the buttons that would start another exchange wait until it ends.
TEST_F(MeterThreadTest, AnUploadFillsItsOwnRowWhileTheSelectionMovesAndTheButtonsWait) {
    ASSERT_NO_FATAL_FAILURE(Start());
    GridModel& grid = Find<GridView>(*form, "Grid")->Model();
    QAbstractButton* const meterButtons[] = {
        Find<QToolButton>(*form, "btnRun"), Find<QPushButton>(*form, "btnUpLoad"),
        Find<QPushButton>(*form, "btnDownLoad"), Find<QPushButton>(*form, "btnOpenFile")};
    Find<QPushButton>(*form, "btnUpLoad")->click();
    const int row = grid.Row();
    ASSERT_EQ(row, 5);
    ASSERT_TRUE(WaitUntil([&] { return Find<QProgressBar>(*form, "pb1")->value() >= 2; }));
    for (QAbstractButton* button : meterButtons)
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    const std::string otherRow = grid.DisplayText(1, 1);
    grid.SetCurrentCell(2, 1);

    ASSERT_TRUE(WaitForMeter(*form));
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.DisplayText(1, 1), otherRow);
    for (int col = 1; col <= 24; ++col)
        EXPECT_FALSE(grid.Cell(col, row).IsEmpty()) << col;
    for (QAbstractButton* button : meterButtons)
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
}

// The window closes after the exchange in progress: the port is closed, the settings and the
// table (with the row as far as it was read) are saved, and no result arrives afterwards.
TEST_F(MeterThreadTest, ClosingDuringAnUploadEndsItCleanly) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ModalBoxAnswer none(QMessageBox::Ok, ModalBoxAnswer::Expect::None);
    Find<QPushButton>(*form, "btnUpLoad")->click();
    ASSERT_TRUE(WaitUntil([&] { return Find<QProgressBar>(*form, "pb1")->value() >= 4; }));
    ASSERT_TRUE(form->Meter().Busy());

    ASSERT_TRUE(form->close());
    EXPECT_FALSE(form->Session().Port.Connected);
    EXPECT_TRUE(Find<QProgressBar>(*form, "pb1")->isHidden());
    const std::size_t framesAtClose = meter->LoggedFrames().size();
    const std::string table = folder.Read("thermograph.dt");
    EXPECT_NE(table.find("Meter Data  "), std::string::npos);
    EXPECT_NE(folder.Read("thermograph.INI").find("XMax=6"), std::string::npos);

    // Nothing more is sent or filled in, before or after the window is gone.
    const int rows = Find<GridView>(*form, "Grid")->Model().RowCount();
    QTest::qWait(300);
    EXPECT_EQ(Find<GridView>(*form, "Grid")->Model().RowCount(), rows);
    EXPECT_EQ(folder.Read("thermograph.dt"), table);
    form.reset();
    QTest::qWait(300);
    EXPECT_EQ(meter->LoggedFrames().size(), framesAtClose);
}

// A tick in flight when the window closes is not applied, and the timer's later ticks post nothing.
TEST_F(MeterThreadTest, ClosingWhileRecordingSendsAndShowsNothingMore) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ModalBoxAnswer none(QMessageBox::Ok, ModalBoxAnswer::Expect::None);
    QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Chart().PointCount(0) >= 1 && form->Meter().Busy(); }, 5000));

    ASSERT_TRUE(form->close());
    const std::size_t framesAtClose = meter->LoggedFrames().size();
    const int points = Chart().PointCount(0);
    QTest::qWait(2500);
    EXPECT_EQ(meter->LoggedFrames().size(), framesAtClose);
    EXPECT_EQ(Chart().PointCount(0), points);
}

} // namespace
