#include "app/support/AppTestSupport.h"
#include "app/support/WindowOnTestDisk.h"

#include "app/chart/ChartView.h"
#include "app/window/Form1.h"
#include "app/window/StatusLine.h"
#include "base/Exception.h"
#include "curves/ChartData.h"
#include "curves/CurveFile.h"
#include "support/MeterSim.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

namespace {

// A disk that fills up and empties again at the test's word: while full, every append writes a
// part of its text, as a full disk does, and fails.
class FullDisk {
public:
    ArchiveDisk Disk() {
        return [this](AppendFile& file, std::string_view text) {
            if (full) {
                file.Append(text.substr(0, std::min<std::size_t>(9, text.size())));
                throw EFileError("Cannot write file " + file.Path());
            }
            AppendToDisk(file, text);
        };
    }
    void Fill() { full = true; }
    void Release() { MakeRoom(); }
    void MakeRoom() { full = false; }

private:
    std::atomic<bool> full{false};
};

// Retries come every few seconds: a test waits that long and more.
constexpr int CatchUpTimeoutMs = 20000;

class Form1FullDiskTest : public WindowOnTestDisk<FullDisk> {
protected:
    // Presses Run and returns the run's archive file as the status line shows it.
    std::string Run() {
        QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
        EXPECT_TRUE(WaitForMeter(*form));
        EXPECT_TRUE(WaitForArchive(*form, 10000));
        return ArchiveStatus().mid(9).toStdString();
    }
    const ChartData& Chart() const { return Find<ChartView>(*form, "iPlot1")->Data(); }
    // The points with a reading: one per tick (the seconds between the test's ticks are null).
    int Readings() const {
        int count = 0;
        for (int i = 0; i < Chart().PointCount(0); ++i)
            count += !Chart().IsNullPoint(0, i);
        return count;
    }
    // The archive file is what Save writes for the chart, and its run has ended.
    void ExpectArchiveIsTheChart(const std::string& archive) const {
        SaveCurveFile(Chart(), folder.File("saved.Ps"));
        EXPECT_EQ(folder.Read(archive), folder.Read("saved.Ps"));
        EXPECT_FALSE(folder.Exists(archive + ".recording"));
    }
};

// The disk fills up during a run: the box says so once, the status line says how far behind the
// archive is and why, and once there is room again the archive catches up by itself and says so;
// the file ends holding every tick, as Save writes it.
TEST_F(Form1FullDiskTest, TheArchiveCatchesUpOnceThereIsRoomAgain) {
    const std::string archive = Run();
    ASSERT_EQ(archive.rfind("runs/", 0), 0u) << archive;
    Tick();
    Tick();
    ASSERT_TRUE(WaitForArchive(*form));

    disk.Fill();
    {
        ModalBoxAnswer box;
        for (int tick = 0; tick < 3; ++tick)
            Tick();
        const std::string behind = "Archive behind by 3 s: Cannot write file " + folder.File(archive);
        EXPECT_TRUE(WaitUntil([&] { return ArchiveStatus().toStdString() == behind; }))
            << ArchiveStatus().toStdString();
        EXPECT_EQ(box.Only().Text.toStdString(), "Cannot write file " + folder.File(archive));
    }
    {
        ModalBoxAnswer none(QMessageBox::Ok, ModalBoxAnswer::Expect::None);
        Tick();
        disk.MakeRoom();
        EXPECT_TRUE(
            WaitUntil([&] { return ArchiveStatus().toStdString() == "Archive caught up: " + archive; },
                      CatchUpTimeoutMs))
            << ArchiveStatus().toStdString();
        Tick();
        QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
        ASSERT_TRUE(WaitForMeter(*form));
        ASSERT_TRUE(WaitForArchive(*form));
    }
    EXPECT_EQ(ArchiveStatus().toStdString(), "Archive caught up: " + archive);
    EXPECT_EQ(Readings(), 7);
    ExpectArchiveIsTheChart(archive);

    // The next run starts with a clean slate.
    const std::string next = Run();
    EXPECT_EQ(ArchiveStatus().toStdString(), "Archive: " + next);
}

// The disk is full when Run is pressed: the file has not even its header. It gets it, with every
// row, once there is room.
TEST_F(Form1FullDiskTest, ARunStartedOnAFullDiskEndsComplete) {
    disk.Fill();
    std::string archive;
    {
        ModalBoxAnswer box;
        QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
        ASSERT_TRUE(WaitForMeter(*form));
        ASSERT_TRUE(WaitUntil([&] { return ArchiveStatus().startsWith("Archive behind by 0 s: "); }))
            << ArchiveStatus().toStdString();
        Tick();
        Tick();
        archive = form->Session().Archive.LastRunShown;
        EXPECT_EQ(box.Boxes().size(), 1u);
    }
    disk.MakeRoom();
    ASSERT_TRUE(WaitForArchive(*form, CatchUpTimeoutMs));
    QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
    ASSERT_TRUE(WaitForMeter(*form));
    ASSERT_TRUE(WaitForArchive(*form));
    EXPECT_EQ(Readings(), 2);
    ExpectArchiveIsTheChart(archive);
}

// Closing while the archive is behind would lose the rows that wait: the close box names the
// failure; Cancel keeps the window, and Retry, once there is room, ends the file complete.
TEST_F(Form1FullDiskTest, ClosingWhileTheArchiveIsBehindWaitsForTheUsersWord) {
    const std::string archive = Run();
    Tick();
    ASSERT_TRUE(WaitForArchive(*form));
    disk.Fill();
    {
        ModalBoxAnswer box;
        Tick();
        Tick();
        ASSERT_TRUE(WaitUntil([&] { return form->Session().Archive.Behind; }));
    }
    {
        ModalBoxAnswer answer(QMessageBox::Cancel);
        EXPECT_FALSE(form->close());
        EXPECT_EQ(answer.Only().Text.toStdString(), "Cannot write file " + folder.File(archive));
    }
    EXPECT_TRUE(form->isVisible());
    {
        ModalBoxAnswer answer(QMessageBox::Retry);
        answer.BeforeAnswer = [&] { disk.MakeRoom(); };
        EXPECT_TRUE(form->close());
        EXPECT_EQ(answer.Boxes().size(), 1u);
    }
    EXPECT_EQ(Readings(), 3);
    ExpectArchiveIsTheChart(archive);
}

} // namespace
