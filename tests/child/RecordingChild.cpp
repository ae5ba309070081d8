// The real window recording on its own, for the tests that kill a recording part of the way:
// it starts on the program's files in the folder given, presses Run and records until it is
// ended, writing "tick <seconds>" to standard output once each tick is recorded.

#include "app/meter/MeterLink.h"
#include "app/window/Form1.h"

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
    // A tick is done once its polls have come back from the meter's thread and been applied
    // (points, displays) and its row is on disk: the meter is then idle with the tick's second
    // counted, and the archive has no row waiting.
    double reported = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&form, &reported] {
        if (form.Meter().Busy() || form.Session().Archive.RowsWaiting > 0 ||
            form.Session().ElapsedSeconds <= reported)
            return;
        reported = form.Session().ElapsedSeconds;
        std::printf("tick %.0f\n", reported);
        std::fflush(stdout);
    });
    watch.start(5);
    form.findChild<QToolButton*>(QStringLiteral("btnRun"))->click();
    while (form.Meter().Busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!form.findChild<QTimer*>(QStringLiteral("tmrData"))->isActive()) {
        std::fprintf(stderr, "recording_child: the recording did not start\n");
        return 1;
    }
    return QApplication::exec();
}
