/*
 * Runs the main window under an instance lock tied to the settings file, and refuses to start when
 * another process holds the lock or it cannot be taken.
 */
#include "app/window/Application.h"

#include "app/window/ErrorBox.h"
#include "app/window/Form1.h"
#include "base/InstanceLock.h"

#include <QApplication>

int RunMainWindow(const AppFiles& files) {
    const InstanceLock lock(InstanceLock::PathFor(files.SettingsFile));
    if (lock.Result() == InstanceLock::Outcome::HeldByOther) {
        ShowErrorBox(QCoreApplication::translate(
                         "Application", "Thermograph is already running with these settings (PID %1)")
                         .arg(lock.OtherProcessId()));
        return 1;
    }
    if (lock.Result() == InstanceLock::Outcome::Refused) {
        ShowErrorBox(
            QCoreApplication::translate(
                "Application", "Thermograph cannot make sure it runs only once with these settings: %1")
                .arg(QString::fromStdString(lock.Reason())));
        return 1;
    }
    // The lock outlives the form and the message loop, so a second instance stays refused for the
    // whole run.
    RunGuarded([&files] {
        TForm1 form(files);
        form.show();
        QApplication::exec();
    });
    return 0;
}
