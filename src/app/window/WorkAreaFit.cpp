/*
 * Fits a window to its screen's work area: the constructor fits at once and filters the window's
 * events, and each show starts a timer that rechecks the frame for a while; every check, move,
 * resize or activation refits only when the frame differs from the one last fitted.
 */
#include "app/window/WorkAreaFit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

QRect ClientAreaWithin(const QRect& available, const QMargins& frame) {
    const QPoint topLeft(available.left() + frame.left(), available.top() + frame.top());
    // A 1920-wide area with 8-pixel side frames leaves 1904; frames wider than the area give 0,
    // not a negative width.
    const int width = std::max(0, available.width() - frame.left() - frame.right());
    const int height = std::max(0, available.height() - frame.top() - frame.bottom());
    return QRect(topLeft, QSize(width, height));
}

namespace {

constexpr int FramingCheckMs = 100;
// 50 checks 100 ms apart: five seconds of watching after each show.
constexpr int FramingChecks = 50;

} // namespace

WorkAreaFit::WorkAreaFit(QWidget& window) : QObject(&window), window(window) {
    framingWatch.setInterval(FramingCheckMs);
    connect(&framingWatch, &QTimer::timeout, this, [this] {
        // The tick that brings the count to zero still checks once before the watch ends.
        if (--framingChecksLeft <= 0)
            framingWatch.stop();
        FitToNewFrame();
    });
    window.installEventFilter(this);
    Fit();
}

bool WorkAreaFit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        framingChecksLeft = FramingChecks;
        framingWatch.start();
        FitToNewFrame();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        FitToNewFrame();
        break;
    default:
        break;
    }
    return false;
}

void WorkAreaFit::FitToNewFrame() {
    // Comparing with the fitted frame keeps the Move and Resize that Fit itself causes from
    // refitting again.
    if (window.isVisible() && Frame() != fittedFrame)
        Fit();
}

// Known only once the window is shown, and once the window manager has framed it.
QMargins WorkAreaFit::Frame() const {
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

void WorkAreaFit::Fit() {
    fittedFrame = Frame();
    const QRect client = ClientAreaWithin(window.screen()->availableGeometry(), fittedFrame);
    window.setFixedSize(client.size());
    // A window's geometry is its client area, without the frame.
    window.setGeometry(client);
}
