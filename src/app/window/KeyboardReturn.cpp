#include "app/window/KeyboardReturn.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>

KeyboardReturn::KeyboardReturn(QWidget& window) : QObject(&window), window(window) {
    qApp->installEventFilter(this);
}

bool KeyboardReturn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        // Once the dialog has finished closing, so that nothing of it takes the keyboard back.
        if (dialog != nullptr && dialog->isWindow())
            QTimer::singleShot(0, this, &KeyboardReturn::ReturnToWindow);
    }
    return QObject::eventFilter(watched, event);
}

void KeyboardReturn::ReturnToWindow() {
    if (QApplication::activeModalWidget() != nullptr || !window.isVisible())
        return;
    // Each close makes the next pop-up (if any) the active one; the bound guards against one
    // that refuses to close.
    for (int left = 16; left > 0 && QApplication::activePopupWidget() != nullptr; --left)
        QApplication::activePopupWidget()->close();
    window.raise();
    window.activateWindow();
}
