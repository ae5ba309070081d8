#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QTimer>

class QWidget;

// The client area that, with the window manager's frame around it, fills the available area
// (the screen's work area); it shrinks to nothing rather than below.
QRect ClientAreaWithin(const QRect& available, const QMargins& frame);

// Keeps a fixed-size window filling its screen's work area with its frame: sized at once, and
// sized again whenever the frame turns out different, as when the window manager frames the
// window after it is shown. The window manager does that some time later and need not tell the
// window, so the frame is looked at again for a few seconds after each show.
class WorkAreaFit : public QObject {
    Q_OBJECT

public:
    explicit WorkAreaFit(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMargins Frame() const;
    void FitToNewFrame();
    void Fit();

    QWidget& window;
    QMargins fittedFrame;
    QTimer framingWatch;
    int framingChecksLeft = 0;
};
