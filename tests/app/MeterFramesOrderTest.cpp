#include "AppTestSupport.h"

#include "app/ChartView.h"
#include "app/Form1.h"
#include "app/GridView.h"
#include "app/MeterWorker.h"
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
    ASSERT_TRUE(WaitUntil([&] { return form->Meter->PortOpen(); }));
    // The test counts the ticks itself; the timer's own second never falls due.
    form->tmrData->setInterval(24 * 3600 * 1000);
    ChartData& chart = form->iPlot1->Data();

    QTest::mouseClick(form->btnRun, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return form->tmrData->isActive(); }));
    for (int tick = 1; tick <= 3; ++tick) {
        form->tmrDataTimer();
        ASSERT_TRUE(WaitUntil([&] { return chart.PointCount(1) == tick; })) << "tick " << tick;
    }
    QTest::mouseClick(form->btnRun, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !form->tmrData->isActive() && form->btnUpLoad->isEnabled(); }));

    form->btnUpLoad->click();
    ASSERT_TRUE(WaitUntil([&] { return form->btnDownLoad->isEnabled() && !form->pb1->isVisible(); }));
    ASSERT_EQ(form->Grid->Model().Row(), 5);
    {
        ModalBoxAnswer confirmation(QMessageBox::Ok);
        form->btnDownLoad->click();
        ASSERT_TRUE(WaitUntil([&] { return !confirmation.Boxes().empty(); }));
    }
    ASSERT_TRUE(WaitUntil([&] { return form->btnDownLoad->isEnabled() && !form->pb1->isVisible(); }));

    const std::vector<std::string> expected = FixtureFrames();
    ASSERT_EQ(expected.size(), 1u + 9u + 1u + 24u + 24u);
    ASSERT_TRUE(meter.WaitForFrames(expected.size()));
    EXPECT_EQ(meter.LoggedFrames(), expected);
}

} // namespace
