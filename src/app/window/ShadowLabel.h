#pragma once

#include <QColor>
#include <QLabel>

// A transparent one-line label whose text casts a grey shadow 2 pixels right and down.
class ShadowLabel : public QLabel {
    Q_OBJECT

public:
    explicit ShadowLabel(const QString& text, QWidget* parent = nullptr);

    QColor ShadowColor() const { return shadowColor; }
    QPoint ShadowOffset() const { return shadowOffset; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor shadowColor{155, 155, 155};
    QPoint shadowOffset{2, 2};
};
