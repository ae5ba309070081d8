#pragma once

#include <QObject>

#include <cstdio>
#include <cstdlib>

// The window's control of that design name, found by its object name as a user's tools would.
// A missing one means the window was built wrong: the run stops there.
template <typename Control> Control* Find(const QObject& window, const char* name) {
    auto* control = window.findChild<Control*>(QLatin1String(name));
    if (control == nullptr) {
        std::fprintf(stderr, "the window has no control %s of that type\n", name);
        std::abort();
    }
    return control;
}
