#include "app/support/AppTestSupport.h"

#include "app/chart/ChartView.h"
#include "app/meter/MeterLink.h"
#include "app/window/Form1.h"
#include "app/window/StatusLine.h"
#include "app/window/ValueDisplay.h"
#include "curves/ChartData.h"
#include "curves/CurveFile.h"
#include "curves/ElapsedTime.h"
#include "support/MeterSim.h"

#include <QLabel>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

namespace {

// Generous: the port is retried every 2 s and the machine may be busy.
constexpr int ReconnectTimeoutMs = 20000;

// The meter on a link in the test's folder, so that it can be ended and started again on the
// same path, as a USB adapter is pulled and plugged in again.
class Form1ReconnectTest : public testing::Test {
protected:
    std::string LinkPath() const { return folder.File("meter.tty"); }
    std::unique_ptr<MeterSim> StartMeter() const {
        return std::make_unique<MeterSim>(MeterSim::Link{LinkPath()}, std::vector<std::string>{});
    }

    const ChartData& Chart() const { return Find<ChartView>(*form, "iPlot1")->Data(); }
    QString Connection() const { return Find<StatusLine>(*form, "stbStatus")->Connection->text(); }
    int NullPoints(int channel) const {
        int count = 0;
        for (int i = 0; i < Chart().PointCount(channel); ++i)
            count += Chart().IsNullPoint(channel, i);
        return count;
    }

    TempFolder folder;
    std::unique_ptr<TForm1> form;
};

TEST_F(Form1ReconnectTest, AMeterLostDuringARunLeavesAGapWithOneBoxAndIsFoundAgain) {
    auto meter = StartMeter();
    form = ShowWindowWithCom1(folder, LinkPath());
    ASSERT_TRUE(form->Session().Port.Connected);
    StoreShortProfile(*form, "30");
    ModalBoxAnswer boxes(QMessageBox::Ok, ModalBoxAnswer::Expect::AtLeastOne);
    QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
    EXPECT_TRUE(WaitForMeter(*form));
    ASSERT_TRUE(Find<QTimer>(*form, "tmrData")->isActive());
    ASSERT_TRUE(WaitUntil([&] { return Chart().PointCount(0) >= 2; }, ReconnectTimeoutMs));

    // The meter ends (by its process id) between two ticks.
    meter->Stop();
    ASSERT_TRUE(WaitUntil([&] { return NullPoints(0) >= 3 && NullPoints(1) >= 3; }, ReconnectTimeoutMs));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes().front().Text.toStdString(),
              "The meter's port COM1 (" + LinkPath() + ") was lost (" + std::strerror(EIO) +
                  "). The recording goes on with a gap; Thermograph reconnects as soon as the port is back.");
    EXPECT_FALSE(form->Session().Port.Connected);
    EXPECT_TRUE(Connection().startsWith(QString::fromStdString("Not connected: COM1 (" + LinkPath() + "): ")))
        << Connection().toStdString();
    EXPECT_EQ(Find<ValueDisplay>(*form, "edtPv1")->Text(), QStringLiteral("—"));
    EXPECT_TRUE(Find<QTimer>(*form, "tmrData")->isActive());
    EXPECT_TRUE(Find<QToolButton>(*form, "btnRun")->isChecked()) << "the run goes on while the meter is away";

    meter.reset();
    meter = StartMeter();
    ASSERT_TRUE(WaitUntil([&] { return form->Session().Port.Connected && !form->Meter().Busy(); },
                          ReconnectTimeoutMs))
        << Connection().toStdString();
    const int reconnectedAt = Chart().PointCount(0);
    ASSERT_TRUE(WaitUntil([&] { return Chart().PointCount(1) >= reconnectedAt + 3; }, ReconnectTimeoutMs));
    EXPECT_EQ(boxes.Boxes().size(), 1u) << "a second box appeared";
    EXPECT_EQ(Connection().toStdString(), "Connected: COM1 (" + LinkPath() + ")");

    // The clock ran on: every tick has its point on both lines, one second apart; the gap is
    // null, the points around it are readings.
    const int nulls = NullPoints(0);
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
        SCOPED_TRACE(channel);
        int firstNull = -1;
        for (int i = 0; i < Chart().PointCount(channel); ++i) {
            ASSERT_EQ(Chart().PointX(channel, i), DaysFromSeconds(i + 1)) << i;
            if (Chart().IsNullPoint(channel, i) && firstNull < 0)
                firstNull = i;
        }
        ASSERT_GE(firstNull, 2);
        EXPECT_EQ(NullPoints(channel), nulls);
        for (int i = firstNull; i < firstNull + nulls; ++i)
            EXPECT_TRUE(Chart().IsNullPoint(channel, i)) << i;
        for (int i = firstNull + nulls; i < Chart().PointCount(channel); ++i)
            EXPECT_GT(Chart().PointY(channel, i), 0.0) << i;
    }

    // The archive holds the run with its gap, as Save would write it. (The meter that came back
    // is not running, so the button may be up already: the handler then stops, as Alt+R does.)
    Find<QToolButton>(*form, "btnRun")->setChecked(false);
    form->btnRunClick();
    EXPECT_FALSE(Find<QTimer>(*form, "tmrData")->isActive());
    const std::string archive = Find<StatusLine>(*form, "stbStatus")->Archive->text().mid(9).toStdString();
    SaveCurveFile(Chart(), folder.File("saved.Ps"));
    EXPECT_EQ(folder.Read(archive), folder.Read("saved.Ps"));
}

// Every second of a run gets its point, at its second by the clock, whether or not a tick came
// for it: here the meter is away for 6 s and, meanwhile, the window is held for 5 s, so that the
// ticks falling due then are never made (as when the exchange before them is still timing out).
// The seconds without a tick are null points, and the points after the gap are at the seconds
// that really passed since Run, not at the count of the ticks made.
TEST_F(Form1ReconnectTest, ThePointsAfterAGapAreAtTheSecondsThatPassedSinceRun) {
    using Clock = std::chrono::steady_clock;
    auto meter = StartMeter();
    form = ShowWindowWithCom1(folder, LinkPath());
    ASSERT_TRUE(form->Session().Port.Connected);
    StoreShortProfile(*form, "30");
    ModalBoxAnswer boxes(QMessageBox::Ok, ModalBoxAnswer::Expect::AtLeastOne);
    const Clock::time_point clicked = Clock::now();
    QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
    ASSERT_TRUE(WaitForMeter(*form));
    // The run's clock starts between the click and its answer.
    const Clock::time_point answered = Clock::now();
    ASSERT_TRUE(WaitUntil([&] { return Chart().PointCount(0) >= 2; }, ReconnectTimeoutMs));

    meter->Stop();
    const Clock::time_point unplugged = Clock::now();
    ASSERT_TRUE(WaitUntil([&] { return NullPoints(0) >= 1; }, ReconnectTimeoutMs));
    QThread::msleep(5000);
    WaitUntil([&] { return Clock::now() - unplugged >= std::chrono::seconds(6); }, 10000);
    meter.reset();
    meter = StartMeter();
    ASSERT_TRUE(WaitUntil([&] { return form->Session().Port.Connected; }, ReconnectTimeoutMs));

    // Each new point is checked as it comes. Its tick began between the last look and this one
    // (ticks do not overlap), and its x is the whole seconds from the run's start, which lies
    // between the click and its answer, to the tick's beginning.
    const auto newPoint = [&] {
        const int count = Chart().PointCount(1);
        return WaitUntil([&] { return Chart().PointCount(1) > count; }, ReconnectTimeoutMs);
    };
    const auto secondsSince = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    ASSERT_TRUE(newPoint());
    Clock::time_point lastLook = Clock::now();
    for (int after = 0; after < 3; ++after) {
        ASSERT_TRUE(newPoint());
        const Clock::time_point look = Clock::now();
        const double x = Chart().PointX(0, Chart().PointCount(0) - 1) * 86400;
        EXPECT_LE(x, secondsSince(clicked, look)) << after;
        // A tenth of a second more for the looks themselves.
        EXPECT_GT(x, secondsSince(answered, lastLook) - 1.1) << after << ": the gap's seconds were lost";
        lastLook = look;
    }
    EXPECT_GE(Chart().PointX(0, Chart().PointCount(0) - 1) * 86400, 8.0);
    // Every second has its point, the ones with no tick as null points.
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel)
        for (int i = 0; i < Chart().PointCount(channel); ++i)
            ASSERT_EQ(Chart().PointX(channel, i), DaysFromSeconds(i + 1)) << channel << " " << i;
    EXPECT_GE(NullPoints(0), 4) << "the seconds while the meter was away";
    EXPECT_GT(Chart().PointY(0, Chart().PointCount(0) - 1), 0.0) << "a reading after the gap";

    // The archive got the same seconds, the ones without a tick included.
    Find<QToolButton>(*form, "btnRun")->setChecked(false);
    form->btnRunClick();
    ASSERT_TRUE(WaitForMeter(*form));
    ASSERT_TRUE(WaitForArchive(*form));
    const std::string archive = Find<StatusLine>(*form, "stbStatus")->Archive->text().mid(9).toStdString();
    SaveCurveFile(Chart(), folder.File("saved.Ps"));
    EXPECT_EQ(folder.Read(archive), folder.Read("saved.Ps"));
}

// Nothing at COM1 at start: after the start's message the port is retried silently until a
// meter is there, on the same path or on a path the [Ports] section names meanwhile.
TEST_F(Form1ReconnectTest, AMeterMissingAtStartIsFoundWithoutARestart) {
    for (const bool samePath : {true, false}) {
        SCOPED_TRACE(samePath ? "same path" : "path changed in [Ports]");
        folder.Write("thermograph.INI", "[Ports]\r\nCOM1=" + LinkPath() + "\r\n");
        form = std::make_unique<TForm1>(AppFiles::InFolder(folder.Path(), folder.Path()));
        {
            ModalBoxAnswer portMessage;
            form->show();
        }
        EXPECT_FALSE(form->Session().Port.Connected);
        EXPECT_TRUE(Find<QTimer>(*form, "tmrReconnect")->isActive());
        EXPECT_EQ(Connection().toStdString(),
                  "Not connected: COM1 (" + LinkPath() + "): " + std::strerror(ENOENT));

        ModalBoxAnswer none(QMessageBox::Ok, ModalBoxAnswer::Expect::None);
        std::unique_ptr<MeterSim> meter;
        if (samePath) {
            meter = StartMeter();
        } else {
            meter = std::make_unique<MeterSim>();
            folder.Write("thermograph.INI", "[Ports]\r\nCOM1=" + meter->Path() + "\r\n");
        }
        ASSERT_TRUE(WaitUntil([&] { return form->Session().Port.Connected && !form->Meter().Busy(); },
                              ReconnectTimeoutMs))
            << Connection().toStdString();
        EXPECT_FALSE(Find<QTimer>(*form, "tmrReconnect")->isActive());
        EXPECT_EQ(Connection().toStdString(),
                  "Port open: COM1 (" + meter->Path() + "), no answer from the meter yet");
        // The reopened port talks to the meter: it takes a profile.
        StoreShortProfile(*form);
        EXPECT_EQ(Connection().toStdString(), "Connected: COM1 (" + meter->Path() + ")");
        EXPECT_TRUE(form->close());
        form.reset();
    }
}

} // namespace
