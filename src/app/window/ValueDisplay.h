#pragma once

#include <QLineEdit>

// A read-only, centred, bold box showing one current value.
class ValueDisplay : public QLineEdit {
    Q_OBJECT

public:
    explicit ValueDisplay(const QString& text, QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString& newText) { setText(newText); }
};
