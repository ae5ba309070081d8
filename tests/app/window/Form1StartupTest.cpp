#include "app/support/AppTestSupport.h"

#include "app/grid/GridView.h"
#include "app/meter/MeterLink.h"
#include "app/window/Form1.h"
#include "app/window/SpinEdit.h"
#include "support/MeterSim.h"
#include "support/PtyPair.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QPushButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <termios.h>

#include <functional>
#include <memory>

namespace {

const QString BusyPortMessage = QStringLiteral("程序不能打开Com1通讯端口，可能该串口正被其它程序使用！");
const QString FailedPortMessage = QStringLiteral("Com1通讯端口打开失败!");

class Form1StartupTest : public testing::Test {
protected:
    void MapCom1To(const std::string& device) const {
        folder.Write("thermograph.INI", "[Ports]\r\nCOM1=" + device + "\r\n");
    }

    std::unique_ptr<TForm1> NewWindow() const {
        return std::make_unique<TForm1>(AppFiles::InFolder(folder.Path(), folder.Path()));
    }

    TempFolder folder;
};

TEST_F(Form1StartupTest, APortThatCannotBeOpenedIsReportedBeforeTheWindowAppears) {
    const struct {
        const char* what;
        std::string device;
        QString message;
    } cases[] = {
        {"missing", folder.File("no-such-port"), BusyPortMessage},
        {"no serial line", "/dev/null", FailedPortMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MapCom1To(c.device);
        auto form = NewWindow();
        bool windowOnScreenAtMessage = true;
        ModalBoxAnswer answer;
        answer.BeforeAnswer = [&] {
            windowOnScreenAtMessage = form->windowHandle() != nullptr && form->windowHandle()->isVisible();
        };
        form->show();
        const auto box = answer.Only();
        EXPECT_EQ(box.Text, c.message);
        EXPECT_EQ(box.Icon, QMessageBox::NoIcon);
        EXPECT_EQ(box.Buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        EXPECT_FALSE(windowOnScreenAtMessage);

        // The window comes up anyway, with the port closed.
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->Session().Port.Connected);
        EXPECT_TRUE(Find<QPushButton>(*form, "btnExit")->isEnabled());
    }
}

TEST_F(Form1StartupTest, TheMetersPortIsOpenedWithItsLineSettingsAndGetsOneCarriageReturn) {
    PtyPair line;
    MapCom1To(line.SlavePath());
    auto form = NewWindow();
    ModalBoxAnswer none(QMessageBox::Ok, ModalBoxAnswer::Expect::None);
    form->show();
    EXPECT_TRUE(form->Session().Port.Connected);
    EXPECT_EQ(line.ReadFromMaster(2, std::chrono::milliseconds(300)), "\r");
    EXPECT_EQ(form->Session().Port.PortName, "COM1");
    EXPECT_EQ(form->Session().Port.Device, line.SlavePath());
    // The line's speed as the port set it up, read through the master. A pseudo-terminal keeps no
    // 7 data bits with parity; the connection's own test checks what it asks for.
    termios settings{};
    ASSERT_EQ(tcgetattr(line.MasterFd(), &settings), 0);
    EXPECT_EQ(cfgetospeed(&settings), static_cast<speed_t>(B9600));
}

// A table file that raises while loading is reported, but the later steps still run: the
// grid is laid out and COM1 is opened, so a damaged file never disables the meter.
TEST_F(Form1StartupTest, AFailingStepIsReportedAndTheLaterStepsStillRun) {
    {
        MapCom1To(folder.File("no-such-port"));
        auto first = NewWindow();
        ModalBoxAnswer portMessage;
        first->show();
        ASSERT_TRUE(first->close());
    }
    std::string table = folder.Read("thermograph.dt");
    const auto rowCount = table.find("AbsoluteRowCount=");
    ASSERT_NE(rowCount, std::string::npos);
    table.replace(rowCount, table.find_first_of("\r\n", rowCount) - rowCount, "AbsoluteRowCount=-1");
    folder.Write("thermograph.dt", table);
    PtyPair line;
    MapCom1To(line.SlavePath());

    auto form = NewWindow();
    {
        ModalBoxAnswer answer;
        form->show();
        const auto box = answer.Only();
        EXPECT_EQ(box.Icon, QMessageBox::Critical);
        EXPECT_NE(box.Text.indexOf(QStringLiteral("AbsoluteRowCount")), -1) << box.Text.toStdString();
        EXPECT_NE(box.Text.indexOf(QString::fromStdString(folder.File("thermograph.dt"))), -1);
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Session().Port.Connected);
    EXPECT_EQ(Find<GridView>(*form, "Grid")->Model().DisplayText(24, 0), "Tim-d8");

    // The unreadable file is kept aside before the grid is saved over it.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(folder.Read("thermograph.dt.bad"), table);
    EXPECT_TRUE(folder.Exists("thermograph.dt"));
    EXPECT_NE(folder.Read("thermograph.dt"), table);
}

TEST_F(Form1StartupTest, ATableFileThatCannotBeReadIsKeptAsideRatherThanOverwritten) {
    // A folder in the table file's place: it exists, but no file can be read from it.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder.File("thermograph.dt"))));
    folder.Write("thermograph.dt/inside", "the operator's");
    MapCom1To("/dev/null");
    auto form = NewWindow();
    {
        ModalBoxAnswer portMessage;
        form->show();
    }
    EXPECT_EQ(Find<GridView>(*form, "Grid")->Model().RowCount(), 5);

    EXPECT_TRUE(form->close());
    EXPECT_EQ(folder.Read("thermograph.dt.bad/inside"), "the operator's");
    EXPECT_NE(folder.Read("thermograph.dt").find("[Grid]"), std::string::npos);
}

// The grid is laid out after the table file is loaded, so the layout's header wins over
// a header stored in the file.
TEST_F(Form1StartupTest, TheGridIsLaidOutAfterTheTableFileIsLoaded) {
    MeterSim meter;
    MapCom1To(meter.Path());
    ModalBoxAnswer none(QMessageBox::Ok, ModalBoxAnswer::Expect::None);
    {
        auto first = NewWindow();
        first->show();
        const std::string header = Find<GridView>(*first, "Grid")->Model().DisplayText(0, 0);
        Find<GridView>(*first, "Grid")->Model().SetCellFromText(0, 0, "Stored header");
        Find<GridView>(*first, "Grid")->Model().SetCellFromText(0, 1, "Stored line");
        ASSERT_TRUE(first->close());
        ASSERT_NE(header, "Stored header");
    }
    auto form = NewWindow();
    form->show();
    EXPECT_EQ(Find<GridView>(*form, "Grid")->Model().DisplayText(0, 1), "Stored line");
    EXPECT_NE(Find<GridView>(*form, "Grid")->Model().DisplayText(0, 0), "Stored header");
    EXPECT_TRUE(form->Session().Port.Connected);
}

// The Exit button, the window's close operation and the platform's close request (the
// close box, Alt+F4) all end in the same close handler: port closed, files written.
TEST_F(Form1StartupTest, EveryWayOfClosingReachesTheCloseHandler) {
    const struct {
        const char* way;
        std::function<bool(TForm1&)> close;
    } cases[] = {
        {"Exit button",
         [](TForm1& form) {
             Find<QPushButton>(form, "btnExit")->click();
             return !form.isVisible();
         }},
        {"close()", [](TForm1& form) { return form.close(); }},
        {"close request of the platform",
         [](TForm1& form) {
             QCloseEvent request;
             QApplication::sendEvent(form.windowHandle(), &request);
             return request.isAccepted();
         }},
    };
    MeterSim meter;
    ModalBoxAnswer none(QMessageBox::Ok, ModalBoxAnswer::Expect::None);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        MapCom1To(meter.Path());
        auto form = NewWindow();
        form->show();
        ASSERT_TRUE(form->Session().Port.Connected);
        Find<SpinEdit>(*form, "NumXMax")->SetValueAsInt(33);
        EXPECT_TRUE(c.close(*form));
        EXPECT_FALSE(form->Session().Port.Connected);
        EXPECT_NE(folder.Read("thermograph.INI").find("XMax=33"), std::string::npos);
        EXPECT_TRUE(folder.Exists("thermograph.dt"));
        ASSERT_TRUE(QFile::remove(QString::fromStdString(folder.File("thermograph.dt"))));
    }
}

// The close handler closes the port before it writes the settings: a save that fails leaves the
// port closed (already when the error box shows) and the window open.
TEST_F(Form1StartupTest, ClosingClosesThePortBeforeTheSettingsAreWritten) {
    PtyPair pty;
    auto form = ShowWindowWithCom1(folder, pty.SlavePath());
    ASSERT_TRUE(form->Session().Port.Connected);
    const QString settings = QString::fromStdString(folder.File("thermograph.INI"));
    ASSERT_TRUE(QFile::remove(settings));
    ASSERT_TRUE(QDir().mkpath(settings)); // a settings file that cannot be written

    ModalBoxAnswer answer(QMessageBox::Cancel);
    bool portOpenWhileBoxShown = true;
    answer.BeforeAnswer = [&] { portOpenWhileBoxShown = form->Session().Port.Connected; };
    EXPECT_FALSE(form->close());
    EXPECT_EQ(answer.Only().Text, "Unable to write to " + settings);
    EXPECT_FALSE(portOpenWhileBoxShown);
    EXPECT_FALSE(form->Session().Port.Connected);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(Form1StartupTest, TheHelpButtonIsNeverVisible) {
    MapCom1To(folder.File("no-such-port"));
    auto form = NewWindow();
    EXPECT_TRUE(Find<QPushButton>(*form, "btnHelp")->isHidden());
    {
        ModalBoxAnswer portMessage;
        form->show();
    }
    EXPECT_TRUE(Find<QPushButton>(*form, "btnExit")->isVisible());
    EXPECT_FALSE(Find<QPushButton>(*form, "btnHelp")->isVisible());
    Find<QTabWidget>(*form, "pgcSetting")->setCurrentIndex(1);
    Find<QTabWidget>(*form, "pgcSetting")->setCurrentIndex(0);
    EXPECT_FALSE(Find<QPushButton>(*form, "btnHelp")->isVisible());
}

} // namespace
