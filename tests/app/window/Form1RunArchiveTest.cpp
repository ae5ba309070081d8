/*
 * Checks that each run's archive file under "runs/" in the test folder always equals what
 * SaveCurveFile writes for the chart, and that a ".recording" marker lies beside it only while the
 * run has not ended. The fixture starts a simulated meter and then the window with COM1 mapped to
 * it. Chart, ArchiveShown and Saved compare the file the status line names with a fresh save of
 * the chart. Runs end by Stop, by the tail running out, by closing the window, by Open or Run
 * during the tail, and by SIGKILL of a separate recording process, after which a new window
 * recovers the run.
 */
#include "app/support/AppTestSupport.h"

#include "app/chart/ChartView.h"
#include "app/meter/MeterLink.h"
#include "app/window/Form1.h"
#include "app/window/StatusLine.h"
#include "curves/ChartData.h"
#include "curves/CurveFile.h"
#include "curves/ElapsedTime.h"
#include "support/MeterSim.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Declared so that posix_spawn can hand the test's own environment to the recording child.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

class Form1RunArchiveTest : public testing::Test {
protected:
    // The meter comes first because ShowWindowWithCom1 maps COM1 to the meter's path.
    void Start() {
        meter = std::make_unique<MeterSim>();
        form = ShowWindowWithCom1(folder, meter->Path());
        ASSERT_TRUE(form->Session().Port.Connected);
    }

    const ChartData& Chart() const { return Find<ChartView>(*form, "iPlot1")->Data(); }
    // The shown archive file, relative to the folder ("runs/...").
    std::string ArchiveShown() const {
        // mid(9) drops a nine-character prefix of the status label and leaves the path relative to
        // the folder.
        return Find<StatusLine>(*form, "stbStatus")->Archive->text().mid(9).toStdString();
    }
    std::string Saved() const {
        // Each call overwrites saved.Ps, so the text returned is the chart as it is at that
        // moment.
        SaveCurveFile(Chart(), folder.File("saved.Ps"));
        return folder.Read("saved.Ps");
    }
    // The run files and their markers; the catalogue and the runs' information lie beside them.
    QStringList RunFiles() const {
        // Sorted by name, so a run's ".Ps.recording" marker comes right after its ".Ps" file; the
        // killed-run test relies on this order.
        return QDir(QString::fromStdString(folder.File("runs")))
            .entryList({QStringLiteral("*.Ps"), QStringLiteral("*.Ps.recording")}, QDir::Files, QDir::Name);
    }

    TempFolder folder;
    std::unique_ptr<MeterSim> meter;
    std::unique_ptr<TForm1> form;
};

// However the run ends, its file is then what Save writes for the chart; a new run gets a new file.
TEST_F(Form1RunArchiveTest, AnEndedRunsFileIsWhatSaveWritesForTheChart) {
    // The hold matters: with 30 minutes the meter keeps running, so only Stop ends the run; with 0
    // it finishes at once and the run ends when the tail runs out.
    const struct {
        const char* way;
        const char* holdMinutes;
        std::function<void(TForm1&)> end;
    } cases[] = {
        {"Stop", "30",
         [](TForm1& form) {
             QTest::mouseClick(Find<QToolButton>(form, "btnRun"), Qt::LeftButton);
             EXPECT_TRUE(WaitForMeter(form));
         }},
        {"the tail's end", "0",
         [](TForm1& form) {
             // ElapsedSeconds bounds the loop in case the tail never ends.
             while (Find<QTimer>(form, "tmrData")->isActive() && form.Session().ElapsedSeconds < 100)
                 TickAndWait(form);
         }},
    };
    Start();
    QStringList earlierRuns;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        StoreShortProfile(*form, c.holdMinutes);
        QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
        EXPECT_TRUE(WaitForMeter(*form));
        ASSERT_TRUE(Find<QTimer>(*form, "tmrData")->isActive());
        // The file name is read only after the archive reports that it is ready.
        ASSERT_TRUE(WaitForArchive(*form));
        const std::string archive = ArchiveShown();
        // rfind with position 0 is a prefix test: the file must lie in "runs/".
        ASSERT_EQ(archive.rfind("runs/", 0), 0u) << archive;
        for (int tick = 0; tick < 3; ++tick)
            TickAndWait(*form);
        // While recording, the file holds every tick so far and is marked as not ended.
        EXPECT_EQ(folder.Read(archive), Saved());
        EXPECT_TRUE(folder.Exists(archive + ".recording"));

        c.end(*form);
        ASSERT_TRUE(WaitForArchive(*form));
        EXPECT_FALSE(Find<QTimer>(*form, "tmrData")->isActive());
        EXPECT_GE(Chart().PointCount(0), 3);
        EXPECT_EQ(folder.Read(archive), Saved());
        EXPECT_FALSE(folder.Exists(archive + ".recording"));
        // mid(5) strips "runs/" so the name can be compared with the RunFiles of earlier cases; a
        // reused name would mean the new run overwrote an old file.
        EXPECT_FALSE(earlierRuns.contains(QString::fromStdString(archive).mid(5)));
        earlierRuns = RunFiles();
    }
    // Two ended runs and no markers left: each case made exactly one file, and each file was
    // finished.
    EXPECT_EQ(earlierRuns.size(), 2);
}

// Closing the window during a run ends its file complete, not as an interrupted run.
TEST_F(Form1RunArchiveTest, ClosingTheWindowEndsTheRunComplete) {
    Start();
    StoreShortProfile(*form, "30");
    QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
    EXPECT_TRUE(WaitForMeter(*form));
    TickAndWait(*form);
    TickAndWait(*form);
    const std::string archive = ArchiveShown();
    const std::string saved = Saved();
    // The chart was saved before closing, so the file must hold the same ticks and nothing added
    // on close.
    ASSERT_TRUE(form->close());
    EXPECT_EQ(folder.Read(archive), saved);
    EXPECT_FALSE(folder.Exists(archive + ".recording"));
}

// Opening a file or starting again during the tail replaces the run on screen: its file ends
// first, with what the chart held.
TEST_F(Form1RunArchiveTest, ARunReplacedDuringTheTailEndsWithWhatTheChartHeld) {
    // A one-point curve for each line, so the chart that Open loads always differs from the run's
    // chart.
    folder.Write("other.Ps", "Line1(X)\tLine1(Y)\tLine2(X)\tLine2(Y)\r\n0.0001\t30\t0.0001\t29\r\n");
    const struct {
        const char* way;
        std::function<void(TForm1&)> replace;
    } cases[] = {
        {"Open",
         [this](TForm1& form) {
             // Chooses the file in the Open dialog; a box, which should not come, fails the test.
             QTimer chooser;
             // click() blocks in the modal dialog; this timer fires every 10 ms inside the
             // dialog's event loop, chooses the file and accepts the dialog.
             QObject::connect(&chooser, &QTimer::timeout, [this] {
                 QWidget* modal = QApplication::activeModalWidget();
                 if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                     dialog->selectFile(QString::fromStdString(folder.File("other.Ps")));
                     static_cast<QDialog*>(dialog)->accept();
                 } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                     ADD_FAILURE() << "a box appeared: " << box->text().toStdString();
                     box->reject();
                 }
             });
             chooser.start(10);
             Find<QPushButton>(form, "btnOpenFile")->click();
         }},
        {"Run",
         [](TForm1& form) {
             // In the tail the button is already up, so this click starts a new run, which clears
             // the lines.
             ModalBoxAnswer none(QMessageBox::Ok, ModalBoxAnswer::Expect::None);
             QTest::mouseClick(Find<QToolButton>(form, "btnRun"), Qt::LeftButton);
             EXPECT_TRUE(WaitForMeter(form));
         }},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        {
            ModalBoxAnswer none(QMessageBox::Ok, ModalBoxAnswer::Expect::None);
            StoreShortProfile(*form);
            QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
            EXPECT_TRUE(WaitForMeter(*form));
            // Ticks until the meter reports its stop, then once more, so the window is in the tail
            // and still recording.
            while (Find<QToolButton>(*form, "btnRun")->isChecked() && form->Session().ElapsedSeconds < 30)
                TickAndWait(*form);
            TickAndWait(*form);
        }
        ASSERT_TRUE(Find<QTimer>(*form, "tmrData")->isActive()) << "not in the tail";
        const std::string archive = ArchiveShown();
        const std::string saved = Saved();

        c.replace(*form);
        ASSERT_TRUE(WaitForMeter(*form));
        ASSERT_TRUE(WaitForArchive(*form));
        // The chart now shows the other content, while the old run's file must keep the chart as
        // it was before.
        EXPECT_NE(Saved(), saved) << "the chart still shows the run";
        EXPECT_EQ(folder.Read(archive), saved);
        EXPECT_FALSE(folder.Exists(archive + ".recording"));
        {
            ModalBoxAnswer none(QMessageBox::Ok, ModalBoxAnswer::Expect::None);
            // A tick after the replacement must write nothing into the ended run's file.
            TickAndWait(*form);
        }
        EXPECT_EQ(folder.Read(archive), saved);
        // Stops whatever timer the replacement left running, so the next case starts from Idle.
        Find<QTimer>(*form, "tmrData")->stop();
    }
}

// The real window recording in a process of its own, reporting each tick it has recorded.
class RecordingChild {
public:
    // Only the pipe's write end becomes the child's stdout: dup2 clears O_CLOEXEC on the new
    // descriptor, and every other pipe end closes at exec. The parent closes its own write end so
    // that reads reach the end of the output once the child dies.
    explicit RecordingChild(const std::string& folder) {
        int output[2];
        if (pipe2(output, O_CLOEXEC) != 0)
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        std::string program = RECORDING_CHILD_PATH;
        std::string argument = folder;
        char* argv[] = {program.data(), argument.data(), nullptr};
        const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        // posix_spawn returns the error number rather than setting errno, hence strerror(failed).
        if (failed != 0) {
            close(output[0]);
            throw std::runtime_error(std::string("cannot start the recording child: ") +
                                     std::strerror(failed));
        }
        reports = output[0];
    }
    // Killing first means the destructor never waits on a live child.
    ~RecordingChild() {
        Kill();
        close(reports);
    }

    // Reads the reports until the child has reported the tick, or the timeout passes.
    bool WaitForTick(int tick, std::chrono::milliseconds timeout) {
        // Each read waits at most the time left until the deadline, so the whole wait never
        // exceeds the timeout.
        const auto deadline = Clock::now() + timeout;
        while (lastTick < tick) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || !ReadReports(static_cast<int>(left.count())))
                return false;
        }
        return true;
    }

    // SIGKILL: no handler, no destructor, nothing of the program runs after it.
    void Kill() {
        // pid is reset after a kill, so the destructor's call does nothing after an explicit Kill.
        if (pid <= 0)
            return;
        kill(pid, SIGKILL);
        // Reaping the child makes sure it is gone before the pipe is drained and its files are
        // inspected.
        waitpid(pid, nullptr, 0);
        pid = -1;
        // What it reported before it died is still in the pipe.
        while (ReadReports(0)) {
        }
    }

    int LastTick() const { return lastTick; }

private:
    // False at the end of the output or when nothing came within the wait.
    bool ReadReports(int waitMs) {
        pollfd readable{reports, POLLIN, 0};
        // A wait of 0 only checks what is already in the pipe.
        if (poll(&readable, 1, waitMs) <= 0)
            return false;
        char buffer[256];
        const ssize_t count = read(reports, buffer, sizeof buffer);
        if (count <= 0)
            return false;
        text.append(buffer, static_cast<std::size_t>(count));
        // Only complete lines are taken; a partial line stays in text for the next read. For
        // example, "tick 3\ntick 4\nti" sets lastTick to 4 and keeps "ti".
        for (std::size_t end; (end = text.find('\n')) != std::string::npos; text.erase(0, end + 1)) {
            if (text.rfind("tick ", 0) == 0)
                lastTick = std::stoi(text.substr(5, end - 5));
        }
        return true;
    }

    // -1 means that no child is running.
    pid_t pid = -1;
    int reports = -1;
    std::string text;
    int lastTick = 0;
};

TEST_F(Form1RunArchiveTest, AKilledRunIsRecoveredWithEveryTickUpToTheKill) {
    meter = std::make_unique<MeterSim>();
    // The child reads this INI, so it records from the same simulated meter the later window uses.
    folder.Write("thermograph.INI", "[Ports]\r\nCOM1=" + meter->Path() + "\r\n");
    int lastReported = 0;
    {
        RecordingChild child(folder.Path());
        ASSERT_TRUE(child.WaitForTick(4, std::chrono::seconds(60))) << "the child recorded nothing";
        child.Kill();
        // Taken after Kill, so it includes the reports drained from the pipe after the child's
        // death.
        lastReported = child.LastTick();
    }
    const QStringList files = RunFiles();
    // One run file and its marker, as the kill left them.
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    ASSERT_TRUE(files[1].endsWith(".Ps.recording")) << "the killed run is marked as not ended";
    const std::string archive = "runs/" + files[0].toStdString();

    // Opening the window finds the marker and recovers the run.
    form = ShowWindowWithCom1(folder, meter->Path());
    EXPECT_EQ(Find<StatusLine>(*form, "stbStatus")->Archive->text().toStdString(),
              "Recovered the interrupted run " + archive);
    // After recovery the marker is gone and only the run's file remains.
    EXPECT_EQ(RunFiles(), QStringList{files[0]});

    const std::string text = folder.Read(archive);
    ASSERT_FALSE(text.empty());
    // The file ends on a complete line, with no half-written row left at its end.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    ChartData recovered;
    LoadCurveFile(recovered, folder.File(archive));
    const int ticks = recovered.PointCount(0);
    // The file may hold one tick more than was reported: written before the kill, but not reported
    // in time.
    EXPECT_GE(ticks, lastReported);
    EXPECT_LE(ticks, lastReported + 1);
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
        ASSERT_EQ(recovered.PointCount(channel), ticks);
        for (int i = 0; i < ticks; ++i) {
            // Read back from 15 significant digits: a second is 1.2E-5 days.
            EXPECT_NEAR(recovered.PointX(channel, i), DaysFromSeconds(i + 1), 1e-15) << i;
            EXPECT_FALSE(recovered.IsNullPoint(channel, i)) << i;
            EXPECT_GT(recovered.PointY(channel, i), 0.0) << i;
        }
    }
}

} // namespace
