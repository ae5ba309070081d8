// Started by the start-up benchmark: shows the main window (on the files in the folder
// given) or, with "bare", a bare QwtPlot window of the same size, and prints "painted" once
// its first frame is painted, then quits. The benchmark times the process from its start
// to that line.
#include "app/window/Form1.h"
#include "base/FormatSettings.h"

#include <qwt_plot.h>

#include <QApplication>
#include <QEvent>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Reports the window's first paint: the window paints all its children in that same pass.
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::puts("painted");
                    std::fflush(stdout);
                    QApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool painted = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    QApplication application(argc, argv);
    std::unique_ptr<QWidget> window;
    if (std::strcmp(argv[1], "bare") == 0) {
        window = std::make_unique<QwtPlot>();
        window->resize(790, 585);
    } else {
        LoadFormatSettingsFromUserLocale();
        const std::string folder = argv[1];
        window = std::make_unique<TForm1>(AppFiles::InFolder(folder, folder));
    }
    PaintWatch watch;
    window->installEventFilter(&watch);
    window->show();
    return QApplication::exec();
}
