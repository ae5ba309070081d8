#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

// A watchdog on the GUI thread: a short timer whose firings the event loop delivers only while
// the thread is free, so the longest gap between two firings is the thread's longest stall.
class GuiStallWatch {
public:
    explicit GuiStallWatch(int intervalMs = 2) {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(intervalMs);
        QObject::connect(&timer, &QTimer::timeout,
                         [this] { longestGapMs = std::max(longestGapMs, sinceLast.restart()); });
        sinceLast.start();
        timer.start();
    }

    // The longest time between two firings so far, in milliseconds.
    qint64 LongestGapMs() const { return longestGapMs; }

private:
    QTimer timer;
    QElapsedTimer sinceLast;
    qint64 longestGapMs = 0;
};
