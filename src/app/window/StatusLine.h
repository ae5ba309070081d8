#pragma once

#include <QStatusBar>

struct StatusTexts;
class QLabel;

// The one-line status bar along the bottom of the window: what the recording loop does,
// the meter's port, the curve file shown and the run archive, each in its own section.
class StatusLine : public QStatusBar {
    Q_OBJECT

public:
    explicit StatusLine(QWidget* parent = nullptr);

    void Show(const StatusTexts& texts);

    QLabel* State = nullptr;
    QLabel* Connection = nullptr;
    QLabel* CurveFile = nullptr;
    QLabel* Archive = nullptr;

signals:
    // A click on the port's section.
    void ConnectionClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
