#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

// The client area that, with the window manager's frame around it, fills the available area
// (the screen's work area); it shrinks to nothing rather than below.
QRect ClientAreaWithin(const QRect& available, const QMargins& frame);

// Keeps a fixed-size window filling its screen's work area with its frame: sized at once, and
// sized again whenever the frame turns out different, as when the window manager frames the
// window after it is first shown.
class WorkAreaFit : public QObject {
    Q_OBJECT

public:
    explicit WorkAreaFit(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMargins Frame() const;
    void Fit();

    QWidget& window;
    QMargins fittedFrame;
};
