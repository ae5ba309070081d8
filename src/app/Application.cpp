/*
 * Runs the main window's event loop guarded; the result is 0 even after an error.
 */
#include "app/Application.h"

#include "app/ErrorBox.h"
#include "app/Form1.h"

#include <QApplication>

int RunMainWindow(const AppFiles& files) {
    RunGuarded([&files] {
        TForm1 form(files);
        form.show();
        QApplication::exec();
    });
    return 0;
}
