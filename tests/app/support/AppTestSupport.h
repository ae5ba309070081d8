#pragma once

#include "support/ControlByName.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Answers the modal boxes that appear while it lives: a timer, armed before the call
// that opens a box, finds QApplication::activeModalWidget(), records what the box
// says and clicks the chosen button (any other modal dialog is rejected). Unless made
// with Expect::AnyNumber, the test fails when no box appeared; with Expect::None it fails
// for every box that appears (and answers it, so that the test goes on). While several
// live, the newest one answers.
class ModalBoxAnswer {
public:
    enum class Expect { AtLeastOne, AnyNumber, None };

    struct Box {
        QString Title;
        QString Text;
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        QList<QMessageBox::StandardButton> Buttons;
    };

    explicit ModalBoxAnswer(QMessageBox::StandardButton answer = QMessageBox::Ok,
                            Expect expect = Expect::AtLeastOne);
    ~ModalBoxAnswer();
    ModalBoxAnswer(const ModalBoxAnswer&) = delete;
    ModalBoxAnswer& operator=(const ModalBoxAnswer&) = delete;

    // Runs when a box has been found, before it is answered.
    std::function<void()> BeforeAnswer;

    const std::vector<Box>& Boxes() const { return boxes; }
    // The one box that appeared (fails the test and returns an empty record otherwise).
    Box Only() const;

private:
    void AnswerActiveBox();

    QMessageBox::StandardButton answer;
    Expect expect;
    QTimer poll;
    QPointer<QWidget> answering;
    std::vector<Box> boxes;
};

// Answers the modal dialogs as they appear, one step for each: a step gets the dialog and
// answers it. The test fails when a dialog appears that no step is left for, or when
// steps are left over at the end. Steps run outside the polling timer, so that a dialog
// which a step's answer opens (a confirmation) is answered by the next step.
class ModalScript {
public:
    using Step = std::function<void(QWidget* modal)>;

    explicit ModalScript(std::vector<Step> steps);
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

private:
    void Answer();

    QTimer poll;
    std::vector<Step> steps;
    size_t next = 0;
    QPointer<QWidget> answering;
};

class ChartView;
class TempFolder;
class TForm1;
// Shows the chart at its design size with the axes the window gives it at start-up.
void ShowLikeTheWindow(ChartView& chart);

// Types into whatever has the keyboard focus (a view, or the cell editor once it is open).
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Type(const QString& text);

// Processes events until condition holds or timeoutMs pass; returns the condition.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// Processes events until the answers to the meter requests made so far have been applied.
bool WaitForMeter(TForm1& form, int timeoutMs = 5000);
// Processes events until the run archive has done everything posted to it so far (as the window
// last heard: call it once the request that posted has been answered).
bool WaitForArchive(TForm1& form, int timeoutMs = 5000);

// A temporary folder removed with everything in it when the test ends.
class TempFolder {
public:
    TempFolder();
    std::string Path() const; // without a trailing separator
    std::string File(const std::string& name) const;
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;

private:
    QTemporaryDir folder;
};

class TCommPort;
// Stores in the meter a profile that it runs through at once: a step to 30 ℃ held for
// holdMinutes, then the end mark.
void StoreShortProfile(TCommPort& port, const char* holdMinutes = "0");
// The same through the window's meter session, which alone uses its port: as the steps of a
// transfer that no table row asked for.
void StoreShortProfile(TForm1& form, const char* holdMinutes = "0");
// One tick of the timer, waited for until its polls have been applied and its row is on disk.
void TickAndWait(TForm1& form);

// The window started on the files in folder, whatever its COM1; the port's message, if one comes,
// is answered.
std::unique_ptr<TForm1> ShowWindowAnsweringThePort(const TempFolder& folder);

// The window started as at a real start with COM1 mapped to device through the [Ports]
// section of a settings file in folder. A port message box, if one comes, fails the test.
std::unique_ptr<TForm1> ShowWindowWithCom1(const TempFolder& folder, const std::string& device);
