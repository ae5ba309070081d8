// Takes the README's pictures of the real window, against the simulated meter that
// scripts/screenshots.sh starts: "record" keeps one run as the reference; "pictures" takes the
// window after start-up, a finished run, and that run beside the reference on the Analysis page
// with the profile drawn over it. Each mode wants a freshly started meter, at room temperature.

#include "app/chart/ChartView.h"
#include "app/window/AnalysisPage.h"
#include "app/window/AnalysisView.h"
#include "app/window/AppFiles.h"
#include "app/window/Form1.h"
#include "app/window/SidePanel.h"
#include "curves/CurveFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

// Lets the window work until the condition holds; a run of the quick profile takes under 3 min.
void WaitFor(const std::function<bool()>& condition, const char* what, int seconds) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > seconds * 1000LL)
            throw std::runtime_error(std::string("gave up waiting for ") + what);
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
}

void Settle() {
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

void Picture(TForm1& form, const std::string& path) {
    Settle();
    if (!form.grab().save(QString::fromStdString(path)))
        throw std::runtime_error("cannot write " + path);
    std::printf("wrote %s\n", path.c_str());
    std::fflush(stdout);
}

// Presses Run /Stop and waits for the meter to end the profile and for the last seconds after it.
void RecordOneRun(TForm1& form) {
    form.pnl2->btnRun->click();
    WaitFor([&] { return form.Session().Phase != RunPhase::Idle; }, "the run to start", 30);
    WaitFor([&] { return form.Session().Phase == RunPhase::Idle; }, "the run to end", 600);
}

} // namespace

int main(int argc, char* argv[]) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "record" && argc == 4) || (mode == "pictures" && argc == 5))) {
        std::fprintf(stderr,
                     "usage: %s record SETTINGS_FOLDER RUN.Ps\n"
                     "       %s pictures SETTINGS_FOLDER PICTURE_FOLDER REFERENCE_RUN.Ps\n",
                     argv[0], argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    const std::string folder = argv[2];
    try {
        TForm1 form(AppFiles::InFolder(folder, folder));
        form.show();
        WaitFor([&] { return form.Session().Port.Connected; }, "the meter's port", 30);
        if (mode == "record") {
            RecordOneRun(form);
            SaveCurveFile(form.iPlot1->Data(), argv[3]);
        } else {
            const std::string pictures = std::string(argv[3]) + "/";
            Picture(form, pictures + "screenshot.png");
            RecordOneRun(form);
            Picture(form, pictures + "recording.png");
            form.pgcSetting->setCurrentWidget(form.ts3);
            form.Analysis().LoadReference(argv[4]);
            if (!form.ts3->chkProfile->isChecked())
                form.ts3->chkProfile->click();
            Picture(form, pictures + "analysis.png");
        }
        form.close();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "screenshots: %s\n", error.what());
        return 1;
    }
    return 0;
}
