// The real window recording on its own, for the tests that kill a recording part of the way:
// it starts on the program's files in the folder given, presses Run and records until it is
// ended, writing "tick <seconds>" to standard output once each tick is recorded.

#include "app/Form1.h"

#include <QApplication>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: recording_child FOLDER\n");
        return 2;
    }
    TForm1 form(AppFiles::InFolder(argv[1], argv[1]));
    form.show();
    // Connected after the window's own tick handler, so it reports a tick that is done.
    QObject::connect(form.tmrData, &QTimer::timeout, [&form] {
        std::printf("tick %.0f\n", form.ElapsedSeconds);
        std::fflush(stdout);
    });
    form.btnRun->click();
    if (!form.tmrData->isActive()) {
        std::fprintf(stderr, "recording_child: the recording did not start\n");
        return 1;
    }
    return QApplication::exec();
}
