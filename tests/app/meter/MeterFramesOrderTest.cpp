#include "app/support/AppTestSupport.h"

#include "app/chart/ChartView.h"
#include "app/grid/GridView.h"
#include "app/meter/MeterLink.h"
#include "app/window/Form1.h"
#include "curves/ChartData.h"
#include "support/MeterSim.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> FixtureFrames() {
    std::vector<std::string> frames;
    std::ifstream log(TEST_DATA_DIR "/MeterFramesOfASession.log");
    EXPECT_TRUE(log.good()) << "the fixture is missing";
    for (std::string line; std::getline(log, line);)
        frames.push_back(line);
    return frames;
}

// A session as the operator runs it: a recording of three ticks, Stop, an upload and a
// download of the uploaded row. Everything the meter receives, and its order, is fixed by
// the log recorded when every exchange still ran on the window's own thread.
TEST(MeterFramesOrderTest, ASessionSendsTheRecordedFramesInTheRecordedOrder) {
    TempFolder folder;
    MeterSim meter;
    auto form = ShowWindowWithCom1(folder, meter.Path());
    ASSERT_TRUE(WaitUntil([&] { return form->Session().Port.Connected; }));
    // The test counts the ticks itself; the timer's own second never falls due.
    Find<QTimer>(*form, "tmrData")->setInterval(24 * 3600 * 1000);
    ChartData& chart = Find<ChartView>(*form, "iPlot1")->Data();

    QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Find<QTimer>(*form, "tmrData")->isActive(); }));
    for (int tick = 1; tick <= 3; ++tick) {
        form->tmrDataTimer();
        ASSERT_TRUE(WaitUntil([&] { return chart.PointCount(1) == tick; })) << "tick " << tick;
    }
    QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] {
        return !Find<QTimer>(*form, "tmrData")->isActive() &&
               Find<QPushButton>(*form, "btnUpLoad")->isEnabled();
    }));

    Find<QPushButton>(*form, "btnUpLoad")->click();
    ASSERT_TRUE(WaitUntil([&] {
        return Find<QPushButton>(*form, "btnDownLoad")->isEnabled() &&
               !Find<QProgressBar>(*form, "pb1")->isVisible();
    }));
    ASSERT_EQ(Find<GridView>(*form, "Grid")->Model().Row(), 5);
    {
        ModalBoxAnswer confirmation(QMessageBox::Ok);
        Find<QPushButton>(*form, "btnDownLoad")->click();
        ASSERT_TRUE(WaitUntil([&] { return !confirmation.Boxes().empty(); }));
    }
    ASSERT_TRUE(WaitUntil([&] {
        return Find<QPushButton>(*form, "btnDownLoad")->isEnabled() &&
               !Find<QProgressBar>(*form, "pb1")->isVisible();
    }));

    const std::vector<std::string> expected = FixtureFrames();
    ASSERT_EQ(expected.size(), 1u + 9u + 1u + 24u + 24u);
    ASSERT_TRUE(meter.WaitForFrames(expected.size()));
    EXPECT_EQ(meter.LoggedFrames(), expected);
}

} // namespace
