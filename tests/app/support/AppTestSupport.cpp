/*
 * Provides the helpers the app tests share. Modal message boxes and dialogs are answered by
 * objects that poll the active modal widget every 10 ms and act on it from the event loop. Waits
 * run the event loop until a condition holds or a deadline passes. A temporary folder reads and
 * writes the settings and run files. Further helpers send keys to the focused widget, open the
 * main window with its port prompts answered, store a short profile in the meter, and step the
 * data timer by hand.
 */
#include "app/support/AppTestSupport.h"

#include "app/chart/ChartView.h"
#include "app/meter/MeterLink.h"
#include "app/window/Form1.h"
#include "meter/CommPort.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The answers alive now, newest last: only the newest one answers.
std::vector<ModalBoxAnswer*> liveAnswers;

} // namespace

ModalBoxAnswer::ModalBoxAnswer(QMessageBox::StandardButton answer, Expect expect)
    : answer(answer), expect(expect) {
    // Every live answer joins the list, but AnswerActiveBox lets only the newest act, so an inner
    // scope overrides an outer one.
    liveAnswers.push_back(this);
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [this] { AnswerActiveBox(); });
    poll.start();
}

ModalBoxAnswer::~ModalBoxAnswer() {
    poll.stop();
    liveAnswers.erase(std::find(liveAnswers.begin(), liveAnswers.end(), this));
    // AtLeastOne fails only when no box at all was recorded during this object's life.
    if (expect == Expect::AtLeastOne && boxes.empty())
        ADD_FAILURE() << "no modal box appeared";
}

ModalBoxAnswer::Box ModalBoxAnswer::Only() const {
    if (boxes.size() != 1) {
        ADD_FAILURE() << boxes.size() << " modal boxes appeared instead of one";
        return {};
    }
    return boxes.front();
}

void ModalBoxAnswer::AnswerActiveBox() {
    if (liveAnswers.back() != this)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    // Skipping the box already being answered stops one box from being recorded twice while its
    // deferred click is still pending.
    if (modal == nullptr || !modal->isVisible() || modal == answering)
        return;
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) {
        // Any modal widget other than a message box is rejected when it is a dialog, and the test
        // fails.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        ADD_FAILURE() << "an unexpected modal dialog appeared: " << modal->metaObject()->className();
        return;
    }
    Box record{box->windowTitle(), box->text(), box->icon(), {}};
    for (QAbstractButton* button : box->buttons())
        record.Buttons.append(box->standardButton(button));
    boxes.push_back(record);
    // With Expect::None the box is recorded as a failure but still answered, so the test does not
    // hang.
    if (expect == Expect::None)
        ADD_FAILURE() << "an unexpected box appeared: " << record.Text.toStdString();
    if (BeforeAnswer)
        BeforeAnswer();
    answering = box;
    QAbstractButton* button = box->button(answer);
    if (button == nullptr) {
        ADD_FAILURE() << "the box has no button " << answer << ": " << record.Text.toStdString();
        // A box without the wanted button is rejected from the event loop rather than left open.
        QTimer::singleShot(0, box, [box] { box->reject(); });
        return;
    }
    // Clicked from the event loop rather than from this timer's callback, which does not
    // run again while it is on the stack: a box that the click opens is answered too.
    QTimer::singleShot(0, button, [button] { button->click(); });
}

ModalScript::ModalScript(std::vector<Step> steps) : steps(std::move(steps)) {
    poll.setInterval(10);
    // Steps are used in order, one for each modal widget that appears.
    QObject::connect(&poll, &QTimer::timeout, [this] { Answer(); });
    poll.start();
}

ModalScript::~ModalScript() {
    poll.stop();
    if (next < steps.size())
        ADD_FAILURE() << steps.size() - next << " expected dialogs did not appear";
}

void ModalScript::Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || modal == answering)
        return;
    if (next == steps.size()) {
        // A modal that arrives once the steps are used up fails the test and is rejected when it
        // is a dialog.
        ADD_FAILURE() << "an unexpected dialog appeared: " << modal->metaObject()->className() << " "
                      << modal->windowTitle().toStdString();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        return;
    }
    // The step is taken and next advanced at poll time, but the step itself runs later from the
    // event loop. Until it finishes, answering keeps the next poll from handing that same widget
    // another step.
    answering = modal;
    QTimer::singleShot(0, modal, [this, modal, step = steps[next++]] {
        step(modal);
        answering = nullptr;
    });
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // The condition is checked before any events are processed, so one already true returns at
    // once. Each round processes events for at most 10 ms, and the function returns false once the
    // deadline has passed.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

bool WaitForMeter(TForm1& form, int timeoutMs) {
    return WaitUntil([&form] { return !form.Meter().Busy(); }, timeoutMs);
}

bool WaitForArchive(TForm1& form, int timeoutMs) {
    return WaitUntil(
        [&form] { return form.Session().Archive.StepsWaiting == 0 && !form.Session().Archive.Behind; },
        timeoutMs);
}

TempFolder::TempFolder() {
    EXPECT_TRUE(folder.isValid());
}

std::string TempFolder::Path() const {
    // encodeName turns the path into the local 8-bit encoding; File joins names with "/".
    return QFile::encodeName(folder.path()).toStdString();
}

std::string TempFolder::File(const std::string& name) const {
    return Path() + "/" + name;
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
    QFile file(QFile::decodeName(File(name).c_str()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The write must take every byte, or the test fails here.
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

std::string TempFolder::Read(const std::string& name) const {
    QFile file(QFile::decodeName(File(name).c_str()));
    // A missing or unreadable file reads as an empty string, so a find on it fails the test rather
    // than throwing.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

bool TempFolder::Exists(const std::string& name) const {
    return QFile::exists(QFile::decodeName(File(name).c_str()));
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "nothing has the keyboard focus";
    QTest::keyClick(target, key, modifiers);
}

void Type(const QString& text) {
    // The focus is looked up again for each character, so text typed after a key that moves the
    // focus goes to the new widget. The key code is the upper-case character, so 'a' becomes
    // Qt::Key_A, while the text keeps the case as typed.
    for (const QChar c : text) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "nothing has the keyboard focus";
        QTest::sendKeyEvent(QTest::Click, target, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
    }
}

void ShowLikeTheWindow(ChartView& chart) {
    chart.resize(610, 364);
    // The x axis spans 361 seconds expressed in days, which is 361 / 86400, and the y axis spans 0
    // to 400.
    chart.SetXAxis(0, 361.0 / 86400);
    chart.SetYMinimum(0);
    chart.SetYSpan(400);
    chart.show();
}

std::unique_ptr<TForm1> ShowWindowAnsweringThePort(const TempFolder& folder) {
    auto form = std::make_unique<TForm1>(AppFiles::InFolder(folder.Path(), folder.Path()));
    // The answer lives only while the window shows, and it clicks OK on any number of port boxes.
    ModalBoxAnswer portMessage(QMessageBox::Ok, ModalBoxAnswer::Expect::AnyNumber);
    form->show();
    return form;
}

std::unique_ptr<TForm1> ShowWindowWithCom1(const TempFolder& folder, const std::string& device) {
    folder.Write("thermograph.INI", "[Ports]\r\nCOM1=" + device + "\r\n");
    auto form = std::make_unique<TForm1>(AppFiles::InFolder(folder.Path(), folder.Path()));
    ModalBoxAnswer unexpected(QMessageBox::Ok, ModalBoxAnswer::Expect::AnyNumber);
    form->show();
    // With COM1 mapped to a working device, no box is expected; if one appears, its text goes into
    // the failure message.
    EXPECT_TRUE(unexpected.Boxes().empty()) << unexpected.Boxes().front().Text.toStdString();
    return form;
}

void StoreShortProfile(TCommPort& port, const char* holdMinutes) {
    // Segment 1 has rate 0.00, level 30 and the given hold time. Segment 2 has rate −0.01. Each
    // write must succeed.
    ASSERT_TRUE(port.WriteSegmentRate("0.00", MeterAddress, 1));
    ASSERT_TRUE(port.WriteSegmentLevel("30", MeterAddress, 1));
    ASSERT_TRUE(port.WriteSegmentTime(holdMinutes, MeterAddress, 1));
    ASSERT_TRUE(port.WriteSegmentRate("-0.01", MeterAddress, 2));
}

void StoreShortProfile(TForm1& form, const char* holdMinutes) {
    const auto write = [](int segment, SegmentValueKind kind, std::string data) {
        return TransferStep{ColumnOf(segment, kind), static_cast<std::uint8_t>(segment), kind,
                            std::move(data), TransferDirection::ToMeter};
    };
    for (const TransferStep& step :
         {write(1, SegmentValueKind::Rate, "0.00"), write(1, SegmentValueKind::Level, "30"),
          write(1, SegmentValueKind::Time, holdMinutes), write(2, SegmentValueKind::Rate, "-0.01")}) {
        // Unlike the port overload, these steps go through MeterLink one at a time. Each waits up
        // to 5 s for StepDone and requires the report's Value to be true.
        QSignalSpy answered(&form.Meter(), &MeterLink::StepDone);
        form.Meter().RunTransferStep(step);
        ASSERT_TRUE(answered.wait(5000));
        ASSERT_TRUE(answered.front().front().value<StepReport>().Value) << "the meter refused " << step.Data;
    }
}

void TickAndWait(TForm1& form) {
    // The timer's slot is called directly, so each tick happens at once instead of after the timer
    // interval. The tick counts only once the meter is idle and the archive has caught up.
    form.tmrDataTimer();
    EXPECT_TRUE(WaitForMeter(form));
    EXPECT_TRUE(WaitForArchive(form));
}
