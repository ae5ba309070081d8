#include "app/support/AppTestSupport.h"

#include "app/chart/ChartView.h"
#include "app/grid/GridView.h"
#include "app/meter/MeterLink.h"
#include "app/window/Application.h"
#include "app/window/Form1.h"
#include "curves/ChartData.h"
#include "support/MeterSim.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

TForm1* MainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TForm1*>(widget); form != nullptr && form->isVisible())
            return form;
    return nullptr;
}

// Drives the running program from inside its own message loop: each step waits for its
// condition, then acts. The steps run one after the other; a step that never becomes
// ready fails the test and closes the window so the loop ends.
class Operator {
public:
    struct Step {
        std::string What;
        std::function<bool(TForm1&)> Ready;
        std::function<void(TForm1&)> Act;
    };

    explicit Operator(std::vector<Step> steps) : steps(std::move(steps)) {
        timer.setInterval(50);
        QObject::connect(&timer, &QTimer::timeout, [this] { Poll(); });
        timer.start();
        deadline.start();
    }

    std::string Failed() const { return failed; }

private:
    void Poll() {
        TForm1* form = MainWindow();
        if (form == nullptr || next >= steps.size())
            return;
        if (deadline.elapsed() > 30000) {
            failed = steps[next].What;
            next = steps.size();
            form->close();
            return;
        }
        if (!steps[next].Ready(*form))
            return;
        // Acting may run a nested loop (a blocking transfer, a message box): not re-entered.
        const std::size_t current = next++;
        deadline.restart();
        steps[current].Act(*form);
    }

    std::vector<Step> steps;
    std::size_t next = 0;
    QTimer timer;
    QElapsedTimer deadline;
    std::string failed;
};

TEST(EndToEndTest, RecordUploadAndExitAgainstTheSimulatedMeter) {
    TempFolder folder;
    MeterSim meter({"--speed", "10"});
    folder.Write("thermograph.INI", "; operator's notes\r\n[Ports]\r\nCOM1=" + meter.Path() + "\r\n");
    bool portOpened = false;
    int pointsRecorded = 0;

    Operator script({
        {"the window opens with the port open", [](TForm1& form) { return form.Session().Port.Connected; },
         [&](TForm1& form) {
             portOpened = true;
             QTest::mouseClick(Find<QToolButton>(form, "btnRun"), Qt::LeftButton);
         }},
        {"a few real ticks are recorded",
         [](TForm1& form) { return Find<ChartView>(form, "iPlot1")->Data().PointCount(1) >= 3; },
         [&](TForm1& form) {
             QTest::mouseClick(Find<QToolButton>(form, "btnRun"), Qt::LeftButton);
             pointsRecorded = Find<ChartView>(form, "iPlot1")->Data().PointCount(0);
         }},
        {"the recording has stopped",
         [](TForm1& form) {
             return !Find<QTimer>(form, "tmrData")->isActive() &&
                    Find<QPushButton>(form, "btnUpLoad")->isEnabled();
         },
         [](TForm1& form) { Find<QPushButton>(form, "btnUpLoad")->click(); }},
        {"the uploaded row is there",
         [](TForm1& form) {
             return Find<GridView>(form, "Grid")->Model().RowCount() == 6 && !form.Meter().Busy();
         },
         [](TForm1& form) { Find<QPushButton>(form, "btnExit")->click(); }},
    });

    EXPECT_EQ(RunMainWindow(AppFiles::InFolder(folder.Path(), folder.Path())), 0);
    ASSERT_EQ(script.Failed(), "");
    EXPECT_TRUE(portOpened);
    EXPECT_GE(pointsRecorded, 3);
    EXPECT_EQ(MainWindow(), nullptr);

    // The settings file kept the operator's lines and gained the three chart settings.
    const std::string settings = folder.Read("thermograph.INI");
    EXPECT_NE(settings.find("; operator's notes"), std::string::npos);
    EXPECT_NE(settings.find("COM1=" + meter.Path()), std::string::npos);
    for (const char* line : {"XMax=6", "YMax=400", "LineWidth=2"})
        EXPECT_NE(settings.find(line), std::string::npos) << line;

    // The table file holds the uploaded row: the simulator's stored profile.
    const std::string table = folder.Read("thermograph.dt");
    EXPECT_NE(table.find("AbsoluteRowCount=6"), std::string::npos);
    EXPECT_NE(table.find("0 5=100Meter Data  \r\n"), std::string::npos);
    EXPECT_NE(table.find("1 5=004"), std::string::npos);
    EXPECT_NE(table.find("2 5=013"), std::string::npos);

    // What crossed the line: the start, temperature and run-state polls, the stop, then
    // the 24 segment polls in order.
    const auto frames = meter.LoggedFrames();
    const std::string start = "04 30 30 31 31 02 23 33 30 30 30 31 03 12";
    const std::string stop = "04 30 30 31 31 02 23 33 30 30 30 30 03 13";
    const std::string pollPv = "04 30 30 31 31 50 56 05";
    const auto startAt = std::find(frames.begin(), frames.end(), start);
    const auto stopAt = std::find(frames.begin(), frames.end(), stop);
    ASSERT_NE(startAt, frames.end());
    ASSERT_NE(stopAt, frames.end());
    EXPECT_GE(std::count(startAt, stopAt, pollPv), 3);
    ASSERT_EQ(frames.end() - stopAt, 25);
    const char kinds[] = {'r', 'l', 't'};
    for (int i = 0; i < 24; ++i) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "04 30 30 31 31 %02X %02X 05", kinds[i % 3], '1' + i / 3);
        EXPECT_EQ(*(stopAt + 1 + i), expected) << "segment poll " << i;
    }
}

} // namespace
