/*
 * Checks MeterLink, the session that runs the meter exchanges on a worker thread, against a
 * simulated meter whose device path a fresh settings file maps to COM1. Each test opens the port
 * and then queues requests: Tick, SetRun, AskMeter or WhenIdle. It waits until Busy turns false
 * and reads the reports that TickDone and RunDone carry, caught by a QSignalSpy. The simulator
 * logs every frame it receives, so a test can wait for a count of frames to show that the
 * exchanges reached the line.
 */
#include "app/support/AppTestSupport.h"

#include "app/meter/MeterLink.h"
#include "curves/ElapsedTime.h"
#include "support/MeterSim.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A session on its worker thread, its COM1 mapped to a simulated meter.
class MeterLinkTest : public testing::Test {
protected:
    void SetUp() override {
        // The settings file must exist before the link is built, because SessionSetup names it;
        // its lines end in CRLF.
        folder.Write("thermograph.INI", "[Ports]\r\nCOM1=" + meter.Path() + "\r\n");
        link = std::make_unique<MeterLink>(SessionSetup{folder.File("thermograph.INI"), folder.File("runs")});
        const OpenReport opened = link->OpenPort();
        // An ASSERT in SetUp ends the test at once if the port fails to open, so no test body runs
        // against a closed port.
        ASSERT_EQ(opened.ErrorNumber, 0);
        ASSERT_TRUE(opened.Facts.Port.Connected);
        EXPECT_EQ(opened.Facts.Port.Device, meter.Path());
    }

    // Members are destroyed in reverse order of declaration, so the link goes first, while the
    // simulator and the folder still exist.
    TempFolder folder;
    MeterSim meter;
    std::unique_ptr<MeterLink> link;
};

TEST_F(MeterLinkTest, RequestsAreAnsweredInOrderWithoutBlockingAndCountUntilAnswered) {
    // The spy is made before the first Tick, so no TickDone can be missed.
    QSignalSpy ticks(link.get(), &MeterLink::TickDone);
    link->Tick();
    link->Tick();
    link->Tick();
    EXPECT_TRUE(link->Busy());
    // A zero count right after three Tick calls shows that Tick queues its exchange and returns
    // without waiting for it.
    EXPECT_EQ(ticks.count(), 0) << "an answer came back before the exchanges could have run";
    ASSERT_TRUE(WaitUntil([&] { return !link->Busy(); }));
    ASSERT_EQ(ticks.count(), 3);
    for (int i = 0; i < 3; ++i) {
        const TickReport report = ticks.at(i).front().value<TickReport>();
        // X is elapsed time in days, one second per tick: the third report (i = 2) ends at
        // DaysFromSeconds(3).
        EXPECT_EQ(report.Tick.Rows.back().X, DaysFromSeconds(i + 1));
        EXPECT_TRUE(report.Tick.Rows.back().Y[0] && report.Tick.Rows.back().Y[1])
            << "the simulated meter answers every poll";
        EXPECT_TRUE(report.PortError.empty());
    }
    // Three ticks of three polls each make nine frames.
    ASSERT_TRUE(meter.WaitForFrames(9));
}

// The port's facts tell whether the meter behind it answers: not yet after the opening, then
// as the last exchange found it, for a meter and for a silent line alike.
TEST(MeterAnswerTest, TheLastExchangeTellsWhetherTheMeterAnswers) {
    // The same steps run once for an answering simulator and once for a silent one.
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent line" : "meter");
        TempFolder folder;
        MeterSim meter(silent ? std::vector<std::string>{"--silent"} : std::vector<std::string>{});
        folder.Write("thermograph.INI", "[Ports]\r\nCOM1=" + meter.Path() + "\r\n");
        MeterLink link(SessionSetup{folder.File("thermograph.INI"), folder.File("runs")});
        const OpenReport opened = link.OpenPort();
        ASSERT_TRUE(opened.Facts.Port.Connected);
        // Opening alone sends no poll, so the answer stays NotYet until the first exchange.
        EXPECT_EQ(opened.Facts.Port.Answer, MeterAnswer::NotYet);

        const MeterAnswer expected = silent ? MeterAnswer::Silent : MeterAnswer::Answers;
        QSignalSpy ticks(&link, &MeterLink::TickDone);
        QSignalSpy runs(&link, &MeterLink::RunDone);
        // A run command is an exchange too, so the facts in its RunDone report already carry the
        // meter's answer.
        link.SetRun(false, 0);
        ASSERT_TRUE(WaitUntil([&] { return !link.Busy(); }));
        ASSERT_EQ(runs.count(), 1);
        EXPECT_EQ(runs.at(0).front().value<RunCommandReport>().Facts.Port.Answer, expected);
        link.Tick();
        ASSERT_TRUE(WaitUntil([&] { return !link.Busy(); }));
        ASSERT_EQ(ticks.count(), 1);
        EXPECT_EQ(ticks.at(0).front().value<TickReport>().Facts.Port.Answer, expected);
    }
}

// Asking the meter right after the opening, before any tick, tells whether it answers there; a
// port that is not open is left as it is.
TEST(MeterAnswerTest, AskingTheMeterPollsItOnceAndTellsWhetherItAnswered) {
    // Each case gives the simulator's arguments, whether it is stopped before the port opens, and
    // the answer expected.
    const struct {
        std::vector<std::string> Simulator;
        bool Stopped;
        MeterAnswer Expected;
    } cases[] = {{{}, false, MeterAnswer::Answers},
                 {{"--silent"}, false, MeterAnswer::Silent},
                 {{}, true, MeterAnswer::NotYet}};
    for (const auto& line : cases) {
        SCOPED_TRACE(::testing::PrintToString(line.Simulator) + (line.Stopped ? " stopped" : ""));
        TempFolder folder;
        MeterSim meter(line.Simulator);
        folder.Write("thermograph.INI", "[Ports]\r\nCOM1=" + meter.Path() + "\r\n");
        // A simulator stopped before OpenPort leaves the port closed, so AskMeter keeps the answer
        // at NotYet and sends no frame.
        if (line.Stopped)
            meter.Stop();
        MeterLink link(SessionSetup{folder.File("thermograph.INI"), folder.File("runs")});
        const OpenReport opened = link.OpenPort();
        ASSERT_EQ(opened.Facts.Port.Connected, !line.Stopped);

        // AskMeter returns its facts directly; Busy is already false right after it returns.
        const SessionFacts asked = link.AskMeter();
        EXPECT_EQ(asked.Port.Connected, !line.Stopped);
        EXPECT_EQ(asked.Port.Answer, line.Expected);
        EXPECT_FALSE(link.Busy());
        if (!line.Stopped) {
            EXPECT_TRUE(meter.WaitForFrames(1));
        }
    }
}

TEST_F(MeterLinkTest, AnActionForWhenIdleWaitsForTheAnswersDueBeforeIt) {
    std::vector<std::string> order;
    QObject::connect(link.get(), &MeterLink::TickDone, [&order] { order.push_back("answer"); });
    link->Tick();
    // A Tick is still queued, so the action waits until after that tick's TickDone.
    link->WhenIdle([&order] { order.push_back("action"); });
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(WaitUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"answer", "action"}));
    // With nothing pending, the action runs before WhenIdle returns.
    link->WhenIdle([&order] { order.push_back("at once"); });
    EXPECT_EQ(order.back(), "at once");
}

// The session notices a lost line itself: the tick's answer carries the port's error, the port is
// closed for the retries, and the next command is refused by the closed port.
TEST_F(MeterLinkTest, ALostPortIsReportedOnceAndClosedForTheRetries) {
    // Stopping the simulator after the port opened makes the line drop under a live session.
    meter.Stop();
    QSignalSpy ticks(link.get(), &MeterLink::TickDone);
    QSignalSpy runs(link.get(), &MeterLink::RunDone);
    link->Tick();
    link->Tick();
    link->SetRun(true, 0);
    ASSERT_TRUE(WaitUntil([&] { return !link->Busy(); }));
    ASSERT_EQ(ticks.count(), 2);
    const TickReport lost = ticks.at(0).front().value<TickReport>();
    // The first tick's error is the lost-port text, which has the form of LostPortMessage.
    EXPECT_NE(lost.PortError.find(") was lost ("), std::string::npos) << lost.PortError;
    EXPECT_FALSE(lost.Facts.Port.Connected);
    EXPECT_FALSE(lost.Tick.Rows.back().Y[0] || lost.Tick.Rows.back().Y[1]);
    const TickReport away = ticks.at(1).front().value<TickReport>();
    // The second tick still steps X to two seconds, which leaves a gap instead of stopping the
    // recording.
    EXPECT_TRUE(away.PortError.empty()) << "a closed port is a gap, not a new failure";
    EXPECT_EQ(away.Tick.Rows.back().X, DaysFromSeconds(2));
    ASSERT_EQ(runs.count(), 1);
    // The SetRun queued after the loss is refused by the closed port, with "error 7" in its error
    // text.
    EXPECT_NE(runs.at(0).front().value<RunCommandReport>().Error.find("error 7"), std::string::npos);
}

} // namespace
