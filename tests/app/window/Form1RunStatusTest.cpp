/*
 * Drives one recording run against a simulated meter and checks the status line's State,
 * Connection, CurveFile and Archive labels and the window title at each stage. The fixture starts
 * the simulator sped up, opens the window with COM1 mapped to it, and stretches the data timer's
 * interval so that only the test's own TickAndWait calls advance the run. The test clicks Run,
 * waits for the meter's answer and the archive, ticks until the Run button unchecks, then ticks
 * through the tail until the timer stops.
 */
#include "app/support/AppTestSupport.h"

#include "app/meter/MeterLink.h"
#include "app/window/Form1.h"
#include "app/window/StatusLine.h"
#include "support/MeterSim.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString Caption = QStringLiteral("温度曲线记录系统");

class Form1RunStatusTest : public testing::Test {
protected:
    void Start() {
        // Quick enough for a minute's hold to pass in a few seconds.
        meter = std::make_unique<MeterSim>(std::vector<std::string>{"--speed", "20"});
        form = ShowWindowWithCom1(folder, meter->Path());
        // A failing ASSERT here returns only from Start; the calling test goes on unless it checks
        // for a fatal failure.
        ASSERT_TRUE(form->Session().Port.Connected);
        // The test counts the seconds itself; the timer's own second never falls due, even
        // when a tick takes long (under the sanitizers).
        Find<QTimer>(*form, "tmrData")->setInterval(24 * 3600 * 1000);
    }

    // Reads the State label's text, the run's phase as the operator sees it.
    QString State() const { return Find<StatusLine>(*form, "stbStatus")->State->text(); }

    TempFolder folder;
    std::unique_ptr<MeterSim> meter;
    std::unique_ptr<TForm1> form;
};

TEST_F(Form1RunStatusTest, TheStatusLineFollowsARunFromIdleThroughTheTailBackToIdle) {
    Start();
    EXPECT_EQ(State(), "Idle");
    // An open port is no proof of a meter: "Connected" waits for its first answer.
    EXPECT_EQ(Find<StatusLine>(*form, "stbStatus")->Connection->text().toStdString(),
              "Port open: COM1 (" + meter->Path() + "), no answer from the meter yet");
    EXPECT_EQ(Find<StatusLine>(*form, "stbStatus")->CurveFile->text(), "");
    EXPECT_EQ(Find<StatusLine>(*form, "stbStatus")->Archive->text(), "");
    EXPECT_EQ(form->windowTitle(), Caption);
    // geometry().bottom() is y + height - 1, so equality means the status line reaches the
    // window's last pixel row.
    EXPECT_EQ(Find<StatusLine>(*form, "stbStatus")->geometry().bottom(), form->height() - 1)
        << "along the bottom edge";
    // The tab widget's bottom is mapped into window coordinates, so the status line must start at
    // or below it.
    EXPECT_GE(Find<StatusLine>(*form, "stbStatus")->y(),
              Find<QTabWidget>(*form, "pgcSetting")
                  ->mapTo(form.get(), QPoint(0, Find<QTabWidget>(*form, "pgcSetting")->height()))
                  .y());

    StoreShortProfile(*form, "1");
    QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
    EXPECT_TRUE(WaitForMeter(*form));
    ASSERT_TRUE(Find<QTimer>(*form, "tmrData")->isActive());
    EXPECT_EQ(State(), "Recording 00:00");
    EXPECT_EQ(Find<StatusLine>(*form, "stbStatus")->Connection->text().toStdString(),
              "Connected: COM1 (" + meter->Path() + ")");
    ASSERT_TRUE(WaitForArchive(*form));
    const QString archive = Find<StatusLine>(*form, "stbStatus")->Archive->text();
    ASSERT_TRUE(archive.startsWith("Archive: runs/")) << archive.toStdString();
    // mid(9) drops the 9-character "Archive: " prefix, leaving a path relative to the temporary
    // folder, such as "runs/…".
    EXPECT_TRUE(folder.Exists(archive.mid(9).toStdString()));

    TickAndWait(*form);
    EXPECT_EQ(State(), "Recording 00:01");
    EXPECT_EQ(Find<StatusLine>(*form, "stbStatus")->CurveFile->text(), "unsaved recording");
    EXPECT_EQ(form->windowTitle(), Caption);
    TickAndWait(*form);
    EXPECT_EQ(State(), "Recording 00:02");

    // The 100-second cap stops the loop if the meter never stops; the ASSERT below then reports
    // it.
    while (Find<QToolButton>(*form, "btnRun")->isChecked() && form->Session().ElapsedSeconds < 100)
        TickAndWait(*form);
    ASSERT_FALSE(Find<QToolButton>(*form, "btnRun")->isChecked()) << "the meter never reported its stop";
    EXPECT_EQ(State().toStdString(), "Meter finished — recording the last 44 s");
    TickAndWait(*form);
    EXPECT_EQ(State().toStdString(), "Meter finished — recording the last 43 s");

    // The tail ends when the data timer stops; 200 seconds caps the loop the same way.
    while (Find<QTimer>(*form, "tmrData")->isActive() && form->Session().ElapsedSeconds < 200)
        TickAndWait(*form);
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(Find<StatusLine>(*form, "stbStatus")->CurveFile->text(), "unsaved recording");
    // Going idle leaves the archive label naming the same run file.
    EXPECT_EQ(Find<StatusLine>(*form, "stbStatus")->Archive->text(), archive);
}

} // namespace
