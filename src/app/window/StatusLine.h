#pragma once

#include <QStatusBar>

struct StatusTexts;
class QLabel;

// The one-line status bar along the bottom of the window: what the recording loop does,
// the meter's port, the curve file shown, the run archive and the plant catalogue, each in its own section.
class StatusLine : public QStatusBar {
    Q_OBJECT

public:
    explicit StatusLine(QWidget* parent = nullptr);

    void Show(const StatusTexts& texts);

    QLabel* State = nullptr;
    QLabel* Connection = nullptr;
    QLabel* CurveFile = nullptr;
    QLabel* Archive = nullptr;
    // The plant catalogue's runs waiting to be sent, and why; empty without one or with none waiting.
    QLabel* Plant = nullptr;

signals:
    // A click on the port's section.
    void ConnectionClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
