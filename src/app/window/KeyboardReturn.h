#pragma once

#include <QObject>

class QWidget;

// Hands the keyboard back to a window whenever a dialog or message box of the program closes:
// a pop-up the dialog left on screen (a file dialog's name completion) is closed and the window
// is activated again, so that its focus widget, Tab and its Alt shortcuts work at once, without a
// click. Nothing is taken while another dialog is still open (a confirmation over a file dialog).
class KeyboardReturn : public QObject {
    Q_OBJECT

public:
    // Watches the application's dialogs for as long as the window lives.
    explicit KeyboardReturn(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReturnToWindow();

    QWidget& window;
};
