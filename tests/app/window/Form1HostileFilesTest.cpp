#include "app/support/AppTestSupport.h"

#include "app/chart/ChartView.h"
#include "app/grid/GridView.h"
#include "app/meter/MeterLink.h"
#include "app/window/Application.h"
#include "app/window/Form1.h"
#include "base/InstanceLock.h"
#include "curves/ChartData.h"
#include "profile/GridFile.h"
#include "support/PtyPair.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The window on a pseudo-terminal as COM1, with the files of a folder.
class Form1HostileFilesTest : public testing::Test {
protected:
    std::unique_ptr<TForm1> NewWindow(const std::string& settingsBefore = "") const {
        folder.Write("thermograph.INI", settingsBefore + "[Ports]\r\nCOM1=" + line.SlavePath() + "\r\n");
        return std::make_unique<TForm1>(AppFiles::InFolder(folder.Path(), folder.Path()));
    }

    // Chooses path in the window's open dialog and runs the Open handler; returns the
    // message of its failure, or "".
    static std::string OpenThroughDialog(TForm1& form, const std::string& path) {
        bool chosen = false;
        QTimer::singleShot(0, (&form.OpenFileDialog()), [&form, &chosen, path] {
            // Chosen as a user would: the last file stays selected in the list until another
            // one is, and a selected file wins over a typed name.
            (&form.OpenFileDialog())->selectFile(QString::fromStdString(path));
            // Through QDialog, where accept is public; the file dialog's own checks still run.
            static_cast<QDialog*>((&form.OpenFileDialog()))->accept();
            chosen = (&form.OpenFileDialog())->result() == QDialog::Accepted;
        });
        // An open waits for the meter's answer to whatever came before (the last open's end of
        // the run); the failure is only raised here when it runs at once.
        EXPECT_TRUE(WaitForMeter(form));
        std::string failure;
        try {
            form.btnOpenFileClick();
        } catch (const std::exception& error) {
            failure = error.what();
        }
        EXPECT_TRUE(chosen) << "the dialog did not take " << path;
        EXPECT_EQ((&form.OpenFileDialog())->selectedFiles().value(0).toStdString(), path);
        return failure;
    }

    // A table file of the given number of columns with a line name and a value in row 1.
    void WriteTable(int columns) const {
        GridModel grid;
        grid.SetColCount(columns);
        grid.SetCellFromText(0, 1, "Operator's line");
        grid.SetCellFromText(2, 1, "150");
        SaveGridFile(grid, folder.File("thermograph.dt"));
    }

    PtyPair line;
    TempFolder folder;
};

TEST_F(Form1HostileFilesTest, ANarrowTableIsWidenedAndThePortIsOpened) {
    WriteTable(3);
    auto form = NewWindow();
    {
        ModalBoxAnswer none(QMessageBox::Ok, ModalBoxAnswer::Expect::None);
        form->show();
    }
    EXPECT_TRUE(form->Session().Port.Connected);
    const GridModel& grid = Find<GridView>(*form, "Grid")->Model();
    EXPECT_EQ(grid.ColCount(), 25);
    EXPECT_EQ(grid.DisplayText(0, 1), "Operator's line");
    EXPECT_EQ(grid.DisplayText(2, 1), "150");
    EXPECT_EQ(grid.DisplayText(24, 0), "Tim-d8");
}

// A damaged table file is named, COM1 is opened all the same, and every save keeps the
// file it could not load beside the older copies.
TEST_F(Form1HostileFilesTest, ADamagedTableIsNamedTheMeterStillOpensAndEachCopyIsKept) {
    WriteTable(25);
    std::string table = folder.Read("thermograph.dt");
    const auto name = table.find("Operator's line");
    ASSERT_NE(name, std::string::npos);
    table.insert(name, "\xFF");
    for (const char* kept : {"thermograph.dt.bad", "thermograph.dt.bad.1"}) {
        SCOPED_TRACE(kept);
        folder.Write("thermograph.dt", table);
        auto form = NewWindow();
        {
            ModalBoxAnswer answer;
            form->show();
            const auto box = answer.Only();
            EXPECT_NE(box.Text.indexOf(QString::fromStdString(folder.File("thermograph.dt"))), -1)
                << box.Text.toStdString();
        }
        EXPECT_TRUE(form->Session().Port.Connected);
        EXPECT_TRUE(form->close());
        EXPECT_EQ(folder.Read(kept), table);
    }
    EXPECT_EQ(folder.Read("thermograph.dt.bad"), table);
}

TEST_F(Form1HostileFilesTest, AFileThatGivesNoPointLeavesTheChartAndSaysWhy) {
    auto form = ShowWindowWithCom1(folder, line.SlavePath());
    ChartData& chart = Find<ChartView>(*form, "iPlot1")->Data();
    chart.AddPoint(0, 1 / 86400.0, 25);
    chart.AddPoint(1, 1 / 86400.0, 26);

    folder.Write("utf16.Ps", std::string("L\0i\0n\0e\0\r\0\n\0", 12));
    EXPECT_NE(OpenThroughDialog(*form, folder.File("utf16.Ps")).find("holds no curve data"),
              std::string::npos);
    // The open runs, and raises here, only once the meter has answered the last open's end of the run.
    ASSERT_TRUE(WaitForMeter(*form));
    // A FIFO once blocked Open for good.
    ASSERT_EQ(::mkfifo(folder.File("fifo.Ps").c_str(), 0600), 0);
    const std::string refused = OpenThroughDialog(*form, folder.File("fifo.Ps"));
    EXPECT_NE(refused.find(folder.File("fifo.Ps") + ": it is not a regular file"), std::string::npos)
        << refused;
    EXPECT_EQ(chart.PointCount(0), 1);
    EXPECT_EQ(chart.PointCount(1), 1);
    EXPECT_EQ(chart.PointY(1, 0), 26);
}

// The tail after the meter's own stop re-enables Open while the timer still records:
// opening a file ends it, so no live point lands after the file's.
TEST_F(Form1HostileFilesTest, OpeningAFileEndsTheTail) {
    auto form = ShowWindowWithCom1(folder, line.SlavePath());
    Find<QTimer>(*form, "tmrData")->start();
    ASSERT_TRUE(Find<QPushButton>(*form, "btnOpenFile")->isEnabled());
    folder.Write("curve.Ps", "Line1(X)\tLine1(Y)\r\n0.5\t100\r\n");
    EXPECT_EQ(OpenThroughDialog(*form, folder.File("curve.Ps")), "");
    EXPECT_FALSE(Find<QTimer>(*form, "tmrData")->isActive());
    EXPECT_EQ(Find<ChartView>(*form, "iPlot1")->Data().PointCount(0), 1);
    EXPECT_EQ(Find<ChartView>(*form, "iPlot1")->Data().PointX(0, 0), 0.5);
}

// Two windows on one settings folder once saved their stale tables over each other.
TEST_F(Form1HostileFilesTest, ASecondInstanceOnTheSameSettingsSaysSoAndExits) {
    const AppFiles files = AppFiles::InFolder(folder.Path(), folder.Path());
    const InstanceLock running(InstanceLock::PathFor(files.SettingsFile));
    ASSERT_EQ(running.Result(), InstanceLock::Outcome::Held);
    ModalBoxAnswer answer;
    // Should a window come up after all, it is closed, so that the test fails rather than hangs.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QApplication::activeModalWidget() == nullptr)
            QApplication::closeAllWindows();
    });
    closer.start(3000);
    EXPECT_EQ(RunMainWindow(files), 1);
    EXPECT_EQ(answer.Only().Text,
              QStringLiteral("Thermograph is already running with these settings (PID %1)").arg(::getpid()));
    EXPECT_FALSE(folder.Exists("thermograph.dt"));
}

// A lock that cannot be taken once let every instance run unguarded.
TEST_F(Form1HostileFilesTest, ALockThatCannotBeTakenStopsTheStartAndSaysWhy) {
    const std::string missing = folder.File("missing");
    const AppFiles files = AppFiles::InFolder(missing, folder.Path());
    ModalBoxAnswer answer;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QApplication::activeModalWidget() == nullptr)
            QApplication::closeAllWindows();
    });
    closer.start(3000);
    EXPECT_EQ(RunMainWindow(files), 1);
    EXPECT_EQ(answer.Only().Text,
              QString::fromStdString("Thermograph cannot make sure it runs only once with these settings: "
                                     "Cannot lock folder " +
                                     missing + ": No such file or directory"));
}

} // namespace
