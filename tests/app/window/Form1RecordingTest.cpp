#include "app/support/AppTestSupport.h"

#include "app/chart/ChartView.h"
#include "app/meter/MeterLink.h"
#include "app/window/Form1.h"
#include "app/window/ValueDisplay.h"
#include "curves/ChartData.h"
#include "curves/ElapsedTime.h"
#include "recording/Recording.h"
#include "support/MeterSim.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string RunFrame = "04 30 30 31 31 02 23 33 30 30 30 31 03 12";
const std::string StopFrame = "04 30 30 31 31 02 23 33 30 30 30 30 03 13";

// The window opened on a simulated meter through the [Ports] mapping, as at a real start.
class Form1RecordingTest : public testing::Test {
protected:
    void Start(const std::vector<std::string>& meterArgs = {}) {
        meter = std::make_unique<MeterSim>(meterArgs);
        form = ShowWindowWithCom1(folder, meter->Path());
        ASSERT_TRUE(form->Session().Port.Connected);
        // The tests count the seconds themselves; the timer's own second never falls due, even
        // when a tick takes long (unanswered polls, the sanitizers).
        Find<QTimer>(*form, "tmrData")->setInterval(24 * 3600 * 1000);
    }

    // A profile that the meter finishes at once: a step to 30 ℃, no hold, then the end mark.
    void StoreShortProfile(const char* holdMinutes = "0") { ::StoreShortProfile(*form, holdMinutes); }

    // The ticks on which the meter reported its stop since Run last went down.
    int StopCountdown() const { return Recording::TailTicks - form->Session().TailTicksLeft; }

    // One tick of the timer, waited for until its polls have been applied.
    void Tick() const {
        form->tmrDataTimer();
        ASSERT_TRUE(WaitForMeter(*form));
    }

    ChartData& Chart() const { return Find<ChartView>(*form, "iPlot1")->Data(); }

    bool TransferButtonsEnabled() const {
        return Find<QPushButton>(*form, "btnOpenFile")->isEnabled() &&
               Find<QPushButton>(*form, "btnUpLoad")->isEnabled() &&
               Find<QPushButton>(*form, "btnDownLoad")->isEnabled();
    }
    bool TransferButtonsDisabled() const {
        return !Find<QPushButton>(*form, "btnOpenFile")->isEnabled() &&
               !Find<QPushButton>(*form, "btnUpLoad")->isEnabled() &&
               !Find<QPushButton>(*form, "btnDownLoad")->isEnabled();
    }

    std::size_t CountFrames(const std::string& frame) const {
        std::size_t n = 0;
        for (const auto& logged : meter->LoggedFrames())
            n += logged == frame;
        return n;
    }

    void PressRunWithMouse() {
        QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
        ASSERT_TRUE(WaitForMeter(*form));
    }

    void PressAltR() {
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_R, Qt::AltModifier);
    }

    TempFolder folder;
    std::unique_ptr<MeterSim> meter;
    std::unique_ptr<TForm1> form;
};

TEST_F(Form1RecordingTest, ARunTheMeterEndsByItselfWindsDownAfter45StoppedTicks) {
    Start();
    StoreShortProfile();
    PressRunWithMouse();
    ASSERT_TRUE(Find<QToolButton>(*form, "btnRun")->isChecked());
    ASSERT_TRUE(Find<QTimer>(*form, "tmrData")->isActive());
    EXPECT_TRUE(TransferButtonsDisabled());
    EXPECT_EQ(CountFrames(RunFrame), 1u);

    // Until the meter reports its stop, the button stays down.
    int ticks = 0;
    while (Find<QToolButton>(*form, "btnRun")->isChecked() && ticks < 30) {
        Tick();
        ++ticks;
    }
    ASSERT_FALSE(Find<QToolButton>(*form, "btnRun")->isChecked()) << "the meter never reported its stop";
    EXPECT_EQ(StopCountdown(), 1);
    EXPECT_TRUE(TransferButtonsEnabled());
    EXPECT_TRUE(Find<QTimer>(*form, "tmrData")->isActive());

    // Recording goes on in the tail until the 45th stopped tick.
    while (Find<QTimer>(*form, "tmrData")->isActive() && ticks < 200) {
        EXPECT_LT(StopCountdown(), 45);
        Tick();
        ++ticks;
    }
    EXPECT_FALSE(Find<QTimer>(*form, "tmrData")->isActive());
    EXPECT_EQ(StopCountdown(), 45);

    // Every tick plotted both lines, one second apart, starting at one second.
    for (int c = 0; c < ChartData::ChannelCount; ++c) {
        ASSERT_EQ(Chart().PointCount(c), ticks);
        for (int i = 0; i < ticks; ++i)
            ASSERT_EQ(Chart().PointX(c, i), DaysFromSeconds(i + 1)) << "channel " << c << " point " << i;
    }
    // The simulated meter heats from room temperature: the readings are real values.
    EXPECT_GT(Chart().PointY(0, 0), 0.0);
    EXPECT_EQ(Find<ValueDisplay>(*form, "edtPv1")->text().toStdString(),
              std::to_string(static_cast<int>(Chart().PointY(0, ticks - 1))));
}

TEST_F(Form1RecordingTest, PressingTheButtonUpStopsAtOnceWithoutATail) {
    Start();
    StoreShortProfile("30");
    PressRunWithMouse();
    Tick();
    Tick();
    ASSERT_TRUE(Find<QToolButton>(*form, "btnRun")->isChecked());

    PressRunWithMouse();
    EXPECT_FALSE(Find<QToolButton>(*form, "btnRun")->isChecked());
    EXPECT_FALSE(Find<QTimer>(*form, "tmrData")->isActive());
    EXPECT_TRUE(TransferButtonsEnabled());
    EXPECT_EQ(CountFrames(StopFrame), 1u);
    EXPECT_EQ(Chart().PointCount(0), 2);
}

TEST_F(Form1RecordingTest, AStartTheMeterRefusesShowsTheBoxAndLeavesTheButtonDown) {
    Start({"--nak"});
    Chart().AddPoint(0, 0.001, 100);
    Chart().AddPoint(1, 0.001, 90);

    ModalBoxAnswer answer(QMessageBox::Ok);
    bool disabledWhileBoxOpen = true;
    answer.BeforeAnswer = [&] {
        disabledWhileBoxOpen = !Find<QPushButton>(*form, "btnOpenFile")->isEnabled();
    };
    PressRunWithMouse();
    const auto box = answer.Only();
    EXPECT_EQ(box.Text, QStringLiteral("Meter not start ，Communictat or device be wrong "));
    EXPECT_EQ(box.Title, QStringLiteral("错误"));
    EXPECT_EQ(box.Icon, QMessageBox::Warning);
    // The buttons are disabled only after the box was answered.
    EXPECT_FALSE(disabledWhileBoxOpen);

    EXPECT_EQ(Chart().PointCount(0), 0);
    EXPECT_EQ(Chart().PointCount(1), 0);
    EXPECT_TRUE(Find<QToolButton>(*form, "btnRun")->isChecked());
    EXPECT_FALSE(Find<QTimer>(*form, "tmrData")->isActive());
    EXPECT_TRUE(TransferButtonsDisabled());
    EXPECT_EQ(StopCountdown(), 0);

    // Pressing it again sends the stop command and brings back Idle.
    PressRunWithMouse();
    EXPECT_TRUE(TransferButtonsEnabled());
    EXPECT_EQ(CountFrames(StopFrame), 1u);
}

TEST_F(Form1RecordingTest, AStartDuringTheTailClearsTheLinesAndRestartsTheTime) {
    Start();
    StoreShortProfile();
    PressRunWithMouse();
    while (Find<QToolButton>(*form, "btnRun")->isChecked() && Chart().PointCount(0) < 30)
        Tick();
    Tick();
    Tick();
    ASSERT_GE(StopCountdown(), 3);
    ASSERT_TRUE(Find<QTimer>(*form, "tmrData")->isActive());

    StoreShortProfile("30");
    PressRunWithMouse();
    EXPECT_TRUE(Find<QToolButton>(*form, "btnRun")->isChecked());
    EXPECT_EQ(StopCountdown(), 0);
    EXPECT_EQ(Chart().PointCount(0), 0);
    EXPECT_EQ(Chart().PointCount(1), 0);

    Tick();
    ASSERT_EQ(Chart().PointCount(0), 1);
    EXPECT_EQ(Chart().PointX(0, 0), DaysFromSeconds(1));
    EXPECT_TRUE(Find<QToolButton>(*form, "btnRun")->isChecked());
}

// A poll without a reply is no measurement: the lines break (null points) and the
// displays show a dash, where a 0 ℃ was once plotted and saved.
TEST_F(Form1RecordingTest, UnansweredPollsBreakTheLinesAndALostRunStateKeepsRecording) {
    Start({"--silent"});
    // Recording, as after a start the meter had accepted.
    Find<QToolButton>(*form, "btnRun")->setChecked(true);
    Find<QTimer>(*form, "tmrData")->start();
    Find<ValueDisplay>(*form, "edtPv1")->SetText("235");
    Find<ValueDisplay>(*form, "edtPv2")->SetText("230");

    for (int tick = 1; tick <= 3; ++tick)
        Tick();

    for (int c = 0; c < ChartData::ChannelCount; ++c) {
        ASSERT_EQ(Chart().PointCount(c), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(Chart().IsNullPoint(c, i));
            EXPECT_EQ(Chart().PointX(c, i), DaysFromSeconds(i + 1));
        }
    }
    EXPECT_EQ(Find<ValueDisplay>(*form, "edtPv1")->text(), QStringLiteral("\u2014"));
    EXPECT_EQ(Find<ValueDisplay>(*form, "edtPv2")->text(), QStringLiteral("\u2014"));
    EXPECT_TRUE(Find<QToolButton>(*form, "btnRun")->isChecked());
    EXPECT_EQ(StopCountdown(), 0);
    EXPECT_TRUE(Find<QTimer>(*form, "tmrData")->isActive());
}

TEST_F(Form1RecordingTest, APortErrorInATickShowsOneBoxAndTheTimerGoesOn) {
    Start();
    Find<QToolButton>(*form, "btnRun")->setChecked(true);
    Find<QTimer>(*form, "tmrData")->start();
    // The line fails: the meter at its far end is gone.
    meter->Stop();

    ModalBoxAnswer answer(QMessageBox::Ok);
    // Ticks that fall due while the box is open try again but open no second box.
    answer.BeforeAnswer = [&] {
        Tick();
        Tick();
    };
    Tick();
    const auto box = answer.Only();
    EXPECT_TRUE(box.Text.startsWith(QStringLiteral("The meter's port COM1 ("))) << box.Text.toStdString();
    EXPECT_TRUE(box.Text.contains(QStringLiteral(") was lost ("))) << box.Text.toStdString();
    EXPECT_TRUE(Find<QTimer>(*form, "tmrData")->isActive());
    // Each tick counted its second before the port failed.
    EXPECT_EQ(form->Session().ElapsedSeconds, 3.0);

    // The port is closed and retried in the background: the ticks after the box record the
    // gap without a box of their own.
    EXPECT_FALSE(form->Session().Port.Connected);
    ModalBoxAnswer none(QMessageBox::Ok, ModalBoxAnswer::Expect::None);
    Tick();
    EXPECT_EQ(form->Session().ElapsedSeconds, 4.0);
    EXPECT_TRUE(Chart().IsNullPoint(0, 3));
}

// A meter that died mid-recording: the stop command fails, but the recording stops all
// the same and the failure is shown once, not again with every tick.
TEST_F(Form1RecordingTest, StopAlwaysStopsAndShowsAFailingStopCommandOnce) {
    Start();
    PressRunWithMouse();
    ASSERT_TRUE(Find<QTimer>(*form, "tmrData")->isActive());
    meter->Stop();
    {
        ModalBoxAnswer answer(QMessageBox::Ok);
        PressRunWithMouse();
        EXPECT_TRUE(answer.Only().Text.endsWith(
            QStringLiteral("). Thermograph reconnects as soon as the port is back.")))
            << answer.Only().Text.toStdString();
    }
    EXPECT_FALSE(Find<QToolButton>(*form, "btnRun")->isChecked());
    EXPECT_FALSE(Find<QTimer>(*form, "tmrData")->isActive());
    EXPECT_TRUE(TransferButtonsEnabled());
}

TEST_F(Form1RecordingTest, AltRRunsTheHandlerWithoutTogglingTheButton) {
    Start();
    StoreShortProfile("30");

    // Idle: the button is up, so Alt+R acts as a stop.
    PressAltR();
    EXPECT_TRUE(WaitUntil([&] { return CountFrames(StopFrame) == 1 && !form->Meter().Busy(); }));
    EXPECT_FALSE(Find<QToolButton>(*form, "btnRun")->isChecked());
    EXPECT_FALSE(Find<QTimer>(*form, "tmrData")->isActive());
    EXPECT_TRUE(TransferButtonsEnabled());

    // Recording: the button is down, so Alt+R starts again, clearing the lines.
    PressRunWithMouse();
    Tick();
    ASSERT_EQ(Chart().PointCount(0), 1);
    PressAltR();
    EXPECT_TRUE(WaitUntil([&] { return CountFrames(RunFrame) == 2 && !form->Meter().Busy(); }));
    EXPECT_TRUE(Find<QToolButton>(*form, "btnRun")->isChecked());
    EXPECT_EQ(Chart().PointCount(0), 0);
    EXPECT_EQ(form->Session().ElapsedSeconds, 0.0);
    EXPECT_TRUE(Find<QTimer>(*form, "tmrData")->isActive());
}

} // namespace
