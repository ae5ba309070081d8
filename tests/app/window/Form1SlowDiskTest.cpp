#include "app/support/AppTestSupport.h"
#include "app/support/WindowOnTestDisk.h"

#include "app/chart/ChartView.h"
#include "app/window/Form1.h"
#include "app/window/StatusLine.h"
#include "curves/ChartData.h"
#include "curves/CurveFile.h"
#include "support/MeterSim.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

// A disk as slow as a USB stick at its worst: every append and sync takes 500 ms. While held, it
// takes nothing at all (an append waits until it is let go).
class SlowDisk {
public:
    ArchiveDisk Disk() {
        return [this](AppendFile& file, std::string_view text) {
            while (held)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            AppendToDisk(file, text);
        };
    }
    void Hold() { held = true; }
    void LetGo() { held = false; }
    void Release() { LetGo(); }

private:
    std::atomic<bool> held{false};
};

using Form1SlowDiskTest = WindowOnTestDisk<SlowDisk>;

// The window goes on recording while the disk lags: the rows wait in memory, the status line says
// how far behind the archive is, and once the disk has caught up the file holds every tick and is
// what Save writes.
TEST_F(Form1SlowDiskTest, RowsWaitForASlowDiskAndNoneIsLost) {
    QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
    ASSERT_TRUE(WaitForMeter(*form));
    ASSERT_TRUE(WaitForArchive(*form, 10000)) << "the run's file was not started";
    const std::string archive = ArchiveStatus().mid(9).toStdString();
    ASSERT_EQ(archive.rfind("runs/", 0), 0u) << archive;

    disk.Hold();
    for (int tick = 0; tick < 5; ++tick)
        Tick();
    EXPECT_TRUE(WaitUntil([&] { return form->Session().Archive.RowsWaiting == 5; }));
    EXPECT_EQ(ArchiveStatus().toStdString(), "Archive behind by 5 s: " + archive);
    disk.LetGo();

    // Ticks go on while the slow disk works through the rows.
    for (int tick = 0; tick < 5; ++tick)
        Tick();
    QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
    ASSERT_TRUE(WaitForMeter(*form));
    ASSERT_TRUE(WaitForArchive(*form, 20000));
    EXPECT_EQ(ArchiveStatus().toStdString(), "Archive: " + archive);

    const ChartData& chart = Find<ChartView>(*form, "iPlot1")->Data();
    ASSERT_EQ(chart.PointCount(0), 10);
    SaveCurveFile(chart, folder.File("saved.Ps"));
    EXPECT_EQ(folder.Read(archive), folder.Read("saved.Ps"));
    EXPECT_FALSE(folder.Exists(archive + ".recording"));
}

} // namespace
