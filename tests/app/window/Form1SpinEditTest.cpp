/*
 * Tests SpinEdit, a spin box with limits, a Changed signal and integer or one-decimal values, by
 * sending it real key, wheel and mouse events. The fixture builds an editor limited to 1..3 at
 * value 2 and records the value after every Changed in changes, so a test can check both the value
 * and the exact sequence of notifications. The tests show that values set from code may lie
 * outside the limits while the user's steps, wheel turns and typed text are clamped to them, and
 * that Changed comes only on a real change.
 */
#include "app/support/AppTestSupport.h"

#include "app/window/SpinEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

class SpinEditTest : public testing::Test {
protected:
    SpinEditTest() {
        // A fixed size lets the style place the arrow buttons for UpArrowCentre, and keeps the
        // wheel's position (5,5) inside the editor.
        editor.setGeometry(0, 0, 57, 21);
        editor.SetLimits(1, 3);
        editor.SetValueAsInt(2);
        // The value is read when the signal fires, so changes holds each new value in order.
        QObject::connect(&editor, &SpinEdit::Changed, [this] { changes.push_back(editor.ValueAsInt()); });
    }

    // Each call is one full keystroke: a press followed by its release.
    void PressKey(Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&editor, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(&editor, &release);
    }

    void TurnWheel(int notches) {
        // 120 angle units make one wheel notch; a negative count turns the wheel down.
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&editor, &wheel);
    }

    // Finds the centre of the up arrow as the editor's style lays it out, so a mouse press lands
    // on that button.
    QPoint UpArrowCentre() {
        QStyleOptionSpinBox option;
        option.initFrom(&editor);
        option.subControls = QStyle::SC_SpinBoxUp;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        option.buttonSymbols = editor.buttonSymbols();
        return editor.style()
            ->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, &editor)
            .center();
    }

    SpinEdit editor;
    std::vector<int> changes;
};

TEST_F(SpinEditTest, AValueFromCodeIsKeptEvenOutsideTheLimits) {
    editor.SetValueAsInt(7);
    EXPECT_EQ(editor.ValueAsInt(), 7);
    EXPECT_DOUBLE_EQ(editor.Value(), 7.0);
    EXPECT_EQ(editor.text(), QStringLiteral("7"));
    editor.SetValueAsInt(-40);
    EXPECT_EQ(editor.ValueAsInt(), -40);
    // Values set from code raise Changed too, with no clamping.
    EXPECT_EQ(changes, (std::vector<int>{7, -40}));
}

TEST_F(SpinEditTest, TheUsersStepsStayWithinTheLimits) {
    PressKey(Qt::Key_Up);
    PressKey(Qt::Key_Up);
    PressKey(Qt::Key_Up);
    // From 2, the first Up gives 3 and the next two are stopped by the upper limit.
    EXPECT_EQ(editor.ValueAsInt(), 3);
    TurnWheel(-5);
    // Five notches down from 3 would give -2; the lower limit holds it at 1.
    EXPECT_EQ(editor.ValueAsInt(), 1);
    PressKey(Qt::Key_Down);
    EXPECT_EQ(editor.ValueAsInt(), 1);
    TurnWheel(1);
    EXPECT_EQ(editor.ValueAsInt(), 2);
    // The Down at 1 changed nothing, so only three changes were recorded.
    EXPECT_EQ(changes, (std::vector<int>{3, 1, 2}));
}

TEST_F(SpinEditTest, AStepFromAValueOutsideTheLimitsBringsItWithinThem) {
    editor.SetValueAsInt(7);
    PressKey(Qt::Key_Down);
    // Stepping down from 7 lands on the upper limit 3, not on 6.
    EXPECT_EQ(editor.ValueAsInt(), 3);
    editor.SetValueAsInt(-5);
    PressKey(Qt::Key_Up);
    EXPECT_EQ(editor.ValueAsInt(), 1);
}

TEST_F(SpinEditTest, ChangedComesOnlyWhenTheValueChanges) {
    editor.SetValueAsInt(2);
    PressKey(Qt::Key_Up);
    PressKey(Qt::Key_Up);
    // Setting the value it already has sends no Changed, and the second Up is stopped at 3.
    EXPECT_EQ(changes, (std::vector<int>{3}));
}

TEST_F(SpinEditTest, TypedTextCountsOnEnterWithinTheLimits) {
    const struct {
        const char* typed;
        int expected;
    } cases[] = {{"3", 3}, {"75", 3}, {"0", 1}, {"-", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        editor.SetValueAsInt(2);
        editor.findChild<QLineEdit*>()->setText(QString::fromLatin1(c.typed));
        PressKey(Qt::Key_Return);
        EXPECT_EQ(editor.ValueAsInt(), c.expected);
        EXPECT_EQ(editor.text(), QString::number(c.expected));
    }
    // Text that is no number is dropped and the shown text goes back to the value.
    editor.findChild<QLineEdit*>()->setText(QStringLiteral("x"));
    PressKey(Qt::Key_Return);
    EXPECT_EQ(editor.ValueAsInt(), 2);
    EXPECT_EQ(editor.text(), QStringLiteral("2"));
}

// A threshold's editor: one decimal shown and held; whole steps keep the decimal.
TEST_F(SpinEditTest, AnEditorOfOneDecimalTakesDecimalsAndShowsOne) {
    SpinEdit decimal;
    decimal.setGeometry(0, 0, 57, 21);
    decimal.SetLimits(0, 500);
    decimal.SetDecimals(1);
    decimal.SetValue(217.25);
    // 217.25 is held with one decimal as 217.3.
    EXPECT_EQ(decimal.Value(), 217.3);
    EXPECT_EQ(decimal.text(), "217.3");
    const struct {
        const char* typed;
        double expected;
    } cases[] = {{"217.5", 217.5}, {"180", 180}, {"217.55", 217.3}, {"600.5", 500}, {"1e2", 217.3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        decimal.SetValue(217.3);
        decimal.findChild<QLineEdit*>()->setText(QString::fromLatin1(c.typed));
        decimal.ApplyTypedText();
        EXPECT_EQ(decimal.Value(), c.expected);
        EXPECT_EQ(decimal.text(), QString::number(c.expected, 'f', 1));
    }
    decimal.SetValue(216.5);
    // A whole step from 216.5 keeps the .5 and gives 217.5.
    decimal.stepBy(1);
    EXPECT_EQ(decimal.text(), "217.5");
    // A whole-number editor still takes no decimals.
    editor.findChild<QLineEdit*>()->setText(QStringLiteral("2.5"));
    PressKey(Qt::Key_Return);
    EXPECT_EQ(editor.text(), "2");
}

TEST_F(SpinEditTest, AReadOnlyEditorTakesNoSteps) {
    editor.setReadOnly(true);
    PressKey(Qt::Key_Up);
    TurnWheel(1);
    EXPECT_EQ(editor.ValueAsInt(), 2);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SpinEditTest, AHeldArrowRepeatsAfterHalfASecondThenEveryTenthOfASecond) {
    // The timing checks below rely on the style's repeat delay of 500 ms and rate of 100 ms.
    EXPECT_EQ(editor.style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, &editor), 500);
    EXPECT_EQ(editor.style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, &editor), 100);

    editor.SetLimits(0, 1000);
    editor.SetValueAsInt(0);
    const QPoint arrow = UpArrowCentre();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, editor.mapToGlobal(arrow), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QElapsedTimer held;
    held.start();
    QApplication::sendEvent(&editor, &press);
    // The press steps once at once, before any repeat.
    EXPECT_EQ(editor.ValueAsInt(), 1);
    // Generous bounds: the first repeat waits, then the repeats come quickly.
    EXPECT_TRUE(WaitUntil([&] { return editor.ValueAsInt() >= 2; }, 5000));
    // 300 ms rather than 500 leaves room for timer slack while still showing the first repeat
    // waited.
    EXPECT_GE(held.elapsed(), 300);
    held.restart();
    EXPECT_TRUE(WaitUntil([&] { return editor.ValueAsInt() >= 5; }, 5000));
    // Three more steps at about 100 ms each should take well under 2 s.
    EXPECT_LT(held.elapsed(), 2000);
    QMouseEvent release(QEvent::MouseButtonRelease, arrow, editor.mapToGlobal(arrow), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&editor, &release);
    const int stopped = editor.ValueAsInt();
    // Pending events run after the release; an unchanged value shows the repeat stopped.
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.ValueAsInt(), stopped);
}

} // namespace
