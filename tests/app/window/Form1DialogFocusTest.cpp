/*
 * Drives the main window with real key and mouse events. It checks that every dialog and message
 * box gives the keyboard back to the window and leaves no other window on screen. It also checks
 * that a value typed into a spin editor reaches the chart and the settings file, whether the
 * editor is left with Tab, left for a dialog or still focused at close. Typing always goes to
 * whichever window holds the keyboard at that moment, so each test first waits for the expected
 * window to hold it.
 */
#include "app/support/AppTestSupport.h"

#include "app/chart/ChartView.h"
#include "app/window/Form1.h"
#include "curves/ChartData.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "app/window/SpinEdit.h"

#include <gtest/gtest.h>

namespace {

// The program's windows on screen, as class/object names.
std::vector<std::string> VisibleWindows() {
    std::vector<std::string> names;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            names.push_back(std::string(widget->metaObject()->className()) + "/" +
                            widget->objectName().toStdString());
    return names;
}

// Types as the keyboard does: into the window that has the keyboard, which hands the keys to
// its focus widget or to an open pop-up.
void TypeIntoFocusWindow(const QString& text) {
    for (const QChar c : text) {
        // Read again for each character, because a pop-up that opens partway through the text must
        // receive the keys that follow.
        QWindow* keyboard = QGuiApplication::focusWindow();
        ASSERT_NE(keyboard, nullptr);
        // toLatin1 turns a character outside Latin-1 into 0, so only plain ASCII text can be typed
        // this way.
        QTest::keyClick(keyboard, c.toLatin1());
    }
}

class Form1DialogFocusTest : public testing::Test {
protected:
    Form1DialogFocusTest() {
        // COM1 names a file that does not exist, so the port stays closed and no meter is needed.
        folder.Write("thermograph.INI", "[Ports]\r\nCOM1=" + folder.File("no-such-port") + "\r\n");
        form = std::make_unique<TForm1>(AppFiles::InFolder(folder.Path(), folder.Path()));
        // Answers with Ok the box or boxes that the closed port may raise while the window is
        // shown.
        ModalBoxAnswer portMessage(QMessageBox::Ok, ModalBoxAnswer::Expect::AnyNumber);
        form->show();
        // Every test types through the focus window, so the window must hold the keyboard before
        // any test starts.
        EXPECT_TRUE(WaitUntil([&] { return QGuiApplication::focusWindow() == form->windowHandle(); }));
    }

    TempFolder folder;
    std::unique_ptr<TForm1> form;
};

// Clicks Open, types the name into the dialog's name box (its completion list drops down while
// a file name matches) and presses Enter, all through the keyboard's window.
void OpenByTypedName(TForm1& form, const QString& name) {
    // Queued before the click, so it runs from event processing while the dialog is up and click()
    // has not yet returned.
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = nullptr;
        // Both conditions are needed: the dialog can be the active modal widget before it receives
        // the keyboard, and keys typed before then would go elsewhere.
        const bool keyboardInDialog = WaitUntil([&] {
            dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            return dialog != nullptr && QGuiApplication::focusWindow() == dialog->windowHandle();
        });
        if (!keyboardInDialog) {
            ADD_FAILURE() << "the Open dialog did not take the keyboard";
            if (dialog != nullptr)
                dialog->reject();
            return;
        }
        // With "recording.Ps" this types "rec", which both written files share, so the completion
        // list has something to show.
        const int typedBeforeCompletion = 3;
        TypeIntoFocusWindow(name.left(typedBeforeCompletion));
        EXPECT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }))
            << "the name completion did not drop down";
        // The rest of the name, "ording.Ps", may go to the pop-up because the focus window is read
        // again for each key.
        TypeIntoFocusWindow(name.mid(typedBeforeCompletion));
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        // If the dialog is still up, Enter went somewhere else. Rejecting the dialog keeps click()
        // from blocking forever.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "Enter did not close the Open dialog";
            dialog->reject();
        }
    });
    Find<QPushButton>(form, "btnOpenFile")->click();
}

TEST_F(Form1DialogFocusTest, OpenWithATypedNameLeavesOnlyTheWindowAndItTakesTheKeyboard) {
    folder.Write("recording.Ps", "Line1(X)\tLine1(Y)\tLine2(X)\tLine2(Y)\r\n0.0001\t30\t0.0001\t29\r\n");
    // A second name with the same prefix, holding only a header.
    folder.Write("recorded.Ps", "Line1(X)\tLine1(Y)\tLine2(X)\tLine2(Y)\r\n");
    OpenByTypedName(*form, QStringLiteral("recording.Ps"));
    EXPECT_EQ(Find<ChartView>(*form, "iPlot1")->Data().PointCount(0), 1);
    // Lets pending hides of the dialog and pop-up take effect before the visible windows are
    // listed.
    QCoreApplication::processEvents();
    EXPECT_EQ(VisibleWindows(), std::vector<std::string>{"TForm1/Form1"});
    EXPECT_EQ(QGuiApplication::focusWindow(), form->windowHandle());
}

TEST_F(Form1DialogFocusTest, AltSOpensTheSaveDialogAtOnceAfterOpenWithATypedName) {
    folder.Write("recording.Ps", "Line1(X)\tLine1(Y)\tLine2(X)\tLine2(Y)\r\n0.0001\t30\t0.0001\t29\r\n");
    OpenByTypedName(*form, QStringLiteral("recording.Ps"));
    bool saveDialogShown = false;
    ModalScript script({[&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        saveDialogShown = dialog != nullptr && dialog->acceptMode() == QFileDialog::AcceptSave;
        // Rejecting the dialog closes it, so the key press returns.
        static_cast<QDialog*>(modal)->reject();
    }});
    QWindow* keyboard = QGuiApplication::focusWindow();
    ASSERT_NE(keyboard, nullptr);
    QTest::keyClick(keyboard, Qt::Key_S, Qt::AltModifier);
    // Waits up to 2000 ms for the save dialog to appear.
    EXPECT_TRUE(WaitUntil([&] { return saveDialogShown; }, 2000));
}

// After each dialog and box, however it is answered, the window alone is on screen and has the
// keyboard.
TEST_F(Form1DialogFocusTest, EveryDialogAndBoxHandsTheKeyboardBackToTheWindow) {
    const auto reject = [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); };
    const auto click = [](QMessageBox::StandardButton button) {
        return [button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr) << modal->metaObject()->className();
            // The box must own this button; clicking it closes the box.
            box->button(button)->click();
        };
    };
    const auto nameInMissingFolder = [](QWidget* modal) {
        // The folder "none" does not exist, so the save fails and its error box follows, answered
        // by the next step.
        modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("none/x.Ps"));
        static_cast<QDialog*>(modal)->accept();
    };
    const struct {
        const char* what;
        QPushButton* button;
        std::vector<ModalScript::Step> steps;
    } cases[] = {
        {"Open, cancelled", Find<QPushButton>(*form, "btnOpenFile"), {reject}},
        {"Save, cancelled", Find<QPushButton>(*form, "btnSaveFile"), {reject}},
        {"Print, cancelled", Find<QPushButton>(*form, "btnPrint"), {reject}},
        {"the delete confirmation", Find<QPushButton>(*form, "btnDel"), {click(QMessageBox::Cancel)}},
        {"the download confirmation", Find<QPushButton>(*form, "btnDownLoad"), {click(QMessageBox::Cancel)}},
        {"the error box of a failed save",
         Find<QPushButton>(*form, "btnSaveFile"),
         {nameInMissingFolder, click(QMessageBox::Ok)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Focus starts on Exit, so the check below proves focus returns to that widget and not
        // just to the window.
        Find<QPushButton>(*form, "btnExit")->setFocus();
        {
            // The script's scope ends before the checks, so it is gone once the window is
            // examined.
            ModalScript script(c.steps);
            c.button->click();
        }
        EXPECT_TRUE(WaitUntil([&] { return QGuiApplication::focusWindow() == form->windowHandle(); }));
        EXPECT_EQ(VisibleWindows(), std::vector<std::string>{"TForm1/Form1"});
        EXPECT_EQ(QApplication::focusWidget(), Find<QPushButton>(*form, "btnExit"));
    }
}

// Types a value into X-maximal as the user does and leaves it with Tab, then closes.
void TypeNineIntoXMaximalAndClose(TForm1& form) {
    Find<SpinEdit>(form, "NumXMax")->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(WaitUntil([&] { return Find<SpinEdit>(form, "NumXMax")->hasFocus(); }));
    // Selecting everything first makes the typed "9" replace the editor's text instead of being
    // added to it.
    Find<SpinEdit>(form, "NumXMax")->selectAll();
    TypeIntoFocusWindow(QStringLiteral("9"));
    ASSERT_EQ(Find<SpinEdit>(form, "NumXMax")->text(), QStringLiteral("9"));
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Tab);
    EXPECT_FALSE(Find<SpinEdit>(form, "NumXMax")->hasFocus());
    // 9 × 60 + 1 = 541 seconds as a fraction of a day, about 0.00626.
    EXPECT_EQ(Find<ChartView>(form, "iPlot1")->XAxis().Span, (9 * 60 + 1) / 86400.0)
        << "the chart uses what the editor shows";
    // Closing writes the settings file, which the callers then read.
    EXPECT_TRUE(form.close());
}

TEST_F(Form1DialogFocusTest, AValueTypedAndLeftWithTabIsUsedAndSavedOnAFreshStart) {
    TypeNineIntoXMaximalAndClose(*form);
    EXPECT_NE(folder.Read("thermograph.INI").find("XMax=9\r\n"), std::string::npos);
}

TEST_F(Form1DialogFocusTest, AValueTypedAndLeftWithTabIsUsedAndSavedAfterADialog) {
    folder.Write("recording.Ps", "Line1(X)\tLine1(Y)\tLine2(X)\tLine2(Y)\r\n0.0001\t30\t0.0001\t29\r\n");
    OpenByTypedName(*form, QStringLiteral("recording.Ps"));
    TypeNineIntoXMaximalAndClose(*form);
    EXPECT_NE(folder.Read("thermograph.INI").find("XMax=9\r\n"), std::string::npos);
}

// The editor loses the focus to the dialog that Alt+S opens: the typed value is in use by then.
TEST_F(Form1DialogFocusTest, AValueTypedAndLeftForADialogIsUsed) {
    Find<SpinEdit>(*form, "NumXMax")->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return Find<SpinEdit>(*form, "NumXMax")->hasFocus(); }));
    Find<SpinEdit>(*form, "NumXMax")->selectAll();
    // Not left with Tab: the editor still holds focus when Alt+S is pressed.
    TypeIntoFocusWindow(QStringLiteral("12"));
    double spanWhileDialogOpen = 0;
    {
        ModalScript script({[&](QWidget* modal) {
            spanWhileDialogOpen = Find<ChartView>(*form, "iPlot1")->XAxis().Span;
            static_cast<QDialog*>(modal)->reject();
        }});
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_S, Qt::AltModifier);
        // The span of an axis is never 0 here, so a nonzero value shows that the script ran.
        ASSERT_TRUE(WaitUntil([&] { return spanWhileDialogOpen != 0; }));
    }
    // 12 × 60 + 1 = 721 seconds as a fraction of a day.
    EXPECT_EQ(spanWhileDialogOpen, (12 * 60 + 1) / 86400.0);
    EXPECT_EQ(Find<SpinEdit>(*form, "NumXMax")->ValueAsInt(), 12);
}

TEST_F(Form1DialogFocusTest, AValueTypedAndNotLeftIsWhatTheCloseSaves) {
    Find<SpinEdit>(*form, "NumYMax")->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return Find<SpinEdit>(*form, "NumYMax")->hasFocus(); }));
    Find<SpinEdit>(*form, "NumYMax")->selectAll();
    // The editor still has focus at close, yet its typed value must be the one saved.
    TypeIntoFocusWindow(QStringLiteral("250"));
    EXPECT_TRUE(form->close());
    EXPECT_NE(folder.Read("thermograph.INI").find("YMax=250\r\n"), std::string::npos);
}

} // namespace
