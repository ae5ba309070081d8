#include "app/support/AppTestSupport.h"

#include "app/window/Form1.h"
#include "meter/CommPort.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window whose COM1 could not be opened: every meter operation of a handler then
// raises the port's error, which the error box must catch.
class Form1HandlersTest : public testing::Test {
protected:
    Form1HandlersTest() {
        folder.Write("thermograph.INI", "[Ports]\r\nCOM1=" + folder.File("no-such-port") + "\r\n");
        form = std::make_unique<TForm1>(AppFiles::InFolder(folder.Path(), folder.Path()));
        ModalBoxAnswer portMessage;
        form->show();
    }

    static QString ClosedPortError() { return QString::fromStdString(ECommError(7).Text()); }

    TempFolder folder;
    std::unique_ptr<TForm1> form;
};

TEST_F(Form1HandlersTest, AnErrorInAHandlerIsShownAndTheProgramGoesOn) {
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE(click);
        ModalBoxAnswer answer;
        QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
        ASSERT_TRUE(WaitForMeter(*form));
        const auto box = answer.Only();
        EXPECT_EQ(box.Text, ClosedPortError());
        EXPECT_EQ(box.Title, QStringLiteral("Thermograph"));
        EXPECT_EQ(box.Icon, QMessageBox::Critical);
        EXPECT_TRUE(form->isVisible());
    }
}

// Like the mouse, Alt+R runs the Run/Stop handler; unlike the mouse, it leaves the button as it is.
TEST_F(Form1HandlersTest, AltRRunsTheRunHandlerWithoutMovingTheButton) {
    for (const bool down : {false, true}) {
        SCOPED_TRACE(down);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        Find<QToolButton>(*form, "btnRun")->setChecked(down);
        ModalBoxAnswer answer;
        QTest::keyClick(form.get(), Qt::Key_R, Qt::AltModifier);
        ASSERT_TRUE(WaitForMeter(*form));
        EXPECT_EQ(answer.Only().Text, ClosedPortError());
        EXPECT_EQ(Find<QToolButton>(*form, "btnRun")->isChecked(), down);
    }
}

} // namespace
