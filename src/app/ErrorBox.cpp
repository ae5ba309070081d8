/*
 * Shows messages in modal boxes titled ApplicationTitle. It also runs handlers so that whatever
 * they throw ends in an error box instead of leaving the call.
 */
#include "app/ErrorBox.h"

#include "base/Exception.h"
#include "meter/CommPort.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

namespace {

void ShowBox(QMessageBox::Icon icon, const QString& message) {
    // The box is parented to the active window when there is one, and exec blocks until the box is
    // closed.
    QMessageBox box(icon, ApplicationTitle, message, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace

// Returns true only when the handler finished. Each caught kind of error supplies its message its
// own way.
bool RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const Exception& error) {
        ShowErrorBox(QString::fromStdString(error.Message()));
    } catch (const ECommError& error) {
        ShowErrorBox(QString::fromStdString(error.Text()));
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromStdString(error.what()));
    } catch (...) {
        ShowErrorBox(QStringLiteral("An unknown error occurred."));
    }
    return false;
}

void ShowErrorBox(const QString& message) {
    ShowBox(QMessageBox::Critical, message);
}

void ShowPlainMessage(const QString& message) {
    ShowBox(QMessageBox::NoIcon, message);
}
