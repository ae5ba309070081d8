#include "app/support/AppTestSupport.h"

#include "app/runs/RunInfoFields.h"
#include "app/runs/RunsPage.h"
#include "app/window/Form1.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class RunInfoEntryTest : public testing::Test {
protected:
    std::unique_ptr<TForm1> Start() {
        auto form = ShowWindowAnsweringThePort(folder);
        Find<QTabWidget>(*form, "pgcSetting")->setCurrentWidget(form->ts4);
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    TempFolder folder;
};

// A scanner types the code and Enter: the code stays in the board field, the keyboard moves on
// to the job, and nothing else in the window takes the Enter.
TEST_F(RunInfoEntryTest, ABarcodeScanWithEnterFillsTheBoardAndMovesOn) {
    auto form = Start();
    RunInfoFields& fields = *form->ts4->grpRunInfo;
    int clicks = 0;
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>())
        QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });

    fields.edtOperator->setFocus();
    QTest::keyClicks(fields.edtOperator, QStringLiteral("Ann Miller"));
    QTest::keyClick(fields.edtOperator, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return fields.edtBoard->hasFocus(); }));
    QTest::keyClicks(fields.edtBoard, QStringLiteral("SN-12345"));
    QTest::keyClick(fields.edtBoard, Qt::Key_Enter);
    ASSERT_TRUE(WaitUntil([&] { return fields.edtJob->hasFocus(); }));
    QTest::keyClicks(fields.edtJob, QStringLiteral("J-7"));
    QTest::keyClick(fields.edtJob, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return fields.edtNote->hasFocus(); }));
    QTest::keyClicks(fields.edtNote, QStringLiteral("new paste"));
    QTest::keyClick(fields.edtNote, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return fields.edtOperator->hasFocus(); }));

    const NextRunEntry entry = fields.Entry();
    EXPECT_EQ(entry.Operator, "Ann Miller");
    EXPECT_EQ(entry.Board, "SN-12345");
    EXPECT_EQ(entry.Job, "J-7");
    EXPECT_EQ(entry.Note, "new paste");
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Find<QToolButton>(*form, "btnRun")->isChecked());
}

// The page is only 162 pixels high: each field is whole on it, at its full height.
TEST_F(RunInfoEntryTest, EveryFieldIsWholeOnThePage) {
    auto form = Start();
    RunInfoFields& fields = *form->ts4->grpRunInfo;
    for (QLineEdit* field : {fields.edtOperator, fields.edtBoard, fields.edtJob, fields.edtNote}) {
        SCOPED_TRACE(field->objectName().toStdString());
        const QRect place(field->mapTo(form->ts4, QPoint(0, 0)), field->size());
        EXPECT_TRUE(form->ts4->rect().contains(place)) << place.y() << "+" << place.height();
        EXPECT_GE(field->height(), field->minimumSizeHint().height());
    }
}

// In a dialog, Enter would press the default button and close it with half the entry.
TEST_F(RunInfoEntryTest, EnterInAFieldNeverPressesADialogsDefaultButton) {
    QDialog dialog;
    auto* fields = new RunInfoFields(&dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    buttons->move(0, 150);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    fields->edtBoard->setFocus();
    QTest::keyClicks(fields->edtBoard, QStringLiteral("4711"));
    QTest::keyClick(fields->edtBoard, Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(fields->edtBoard->text(), QStringLiteral("4711"));
    EXPECT_TRUE(fields->edtJob->hasFocus());
}

// Operator and job stay from run to run, also across a restart; board and note do not.
TEST_F(RunInfoEntryTest, OperatorAndJobAreRememberedAcrossARestart) {
    {
        auto form = Start();
        form->ts4->grpRunInfo->SetEntry({"Ann", "SN-1", "J-7", "note"});
        EXPECT_TRUE(form->close());
    }
    EXPECT_NE(folder.Read("thermograph.INI").find("[RunInfo]\r\nOperator=Ann\r\nJob=J-7\r\n"),
              std::string::npos)
        << folder.Read("thermograph.INI");
    auto form = Start();
    const NextRunEntry entry = form->ts4->grpRunInfo->Entry();
    EXPECT_EQ(entry.Operator, "Ann");
    EXPECT_EQ(entry.Job, "J-7");
    EXPECT_EQ(entry.Board, "");
    EXPECT_EQ(entry.Note, "");

    // Cleared, they are cleared in the file too.
    form->ts4->grpRunInfo->SetEntry({});
    EXPECT_TRUE(form->close());
    auto again = Start();
    EXPECT_EQ(again->ts4->grpRunInfo->Entry().Operator, "");
    EXPECT_EQ(again->ts4->grpRunInfo->Entry().Job, "");
}

} // namespace
