/*
 * Turns any exception from an event handler into a message. FailureOf catches it and takes its
 * text, RunGuarded shows that text in a critical box, and both kinds of box go through ShowBox.
 */
#include "app/window/ErrorBox.h"

#include "app/window/TestTrace.h"
#include "base/Exception.h"
#include "meter/CommPort.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

namespace {

void ShowBox(QMessageBox::Icon icon, const QString& message) {
    QMessageBox box(icon, ApplicationTitle, message, QMessageBox::Ok, QApplication::activeWindow());
    // The message is traced before exec, because exec blocks until the box is closed.
    TraceForTests(QStringLiteral("box"), message);
    box.exec();
}

} // namespace

bool RunGuarded(const std::function<void()>& handler) {
    const std::optional<std::string> failure = FailureOf(handler);
    if (failure)
        ShowErrorBox(QString::fromStdString(*failure));
    return !failure;
}

std::optional<std::string> FailureOf(const std::function<void()>& handler) {
    try {
        handler();
        return std::nullopt;
    } catch (const Exception& error) {
        return error.Message();
    } catch (const ECommError& error) {
        return error.Text();
    } catch (const std::exception& error) {
        return std::string(error.what());
    } catch (...) {
        // A thrown value of any other type still yields a message, so RunGuarded shows a box for
        // every failure.
        return std::string("An unknown error occurred.");
    }
}

void ShowErrorBox(const QString& message) {
    ShowBox(QMessageBox::Critical, message);
}

void ShowPlainMessage(const QString& message) {
    ShowBox(QMessageBox::NoIcon, message);
}
