#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>

// The title of the application's own message boxes.
inline const QString ApplicationTitle = QStringLiteral("Thermograph");

// Runs one event handler so that no error ever leaves it: an Exception, an ECommError
// or any other exception is shown in the application's error box and the program
// goes on. Returns true when the handler completed.
bool RunGuarded(const std::function<void()>& handler);

// Runs the handler and catches what RunGuarded catches; returns the message it would show,
// or nothing when the handler completed.
std::optional<std::string> FailureOf(const std::function<void()>& handler);

// The application's error box: a critical message owned by the active window.
void ShowErrorBox(const QString& message);

// A plain message: no icon, one OK button, owned by the active window.
void ShowPlainMessage(const QString& message);
