#pragma once

#include <QAbstractSpinBox>

// A spin editor of whole numbers, or of numbers with a fixed count of decimals (SetDecimals),
// which it shows with that many decimals and holds rounded to them. The limits bound only the
// user's steps (arrows, keys, wheel, typed text): a value set from code is kept as it is, even
// outside them, and the first step from such a value brings it within them. Steps are 1, and held
// arrows repeat after 500 ms, then every 100 ms.
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit SpinEdit(QWidget* parent = nullptr);

    int ValueAsInt() const;
    void SetValueAsInt(int newValue);
    double Value() const { return value; }
    void SetValue(double newValue);

    int Decimals() const { return decimals; }
    void SetDecimals(int count);

    double Minimum() const { return minimum; }
    double Maximum() const { return maximum; }
    // The value is left as it is, even when it now lies outside the limits.
    void SetLimits(double newMinimum, double newMaximum);

    // Takes text typed but not yet taken (no Enter, the editor not left) as the value, brought
    // within the limits as a step is.
    void ApplyTypedText();

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;

signals:
    // The value changed, whether set from code or by the user.
    void Changed();

protected:
    StepEnabled stepEnabled() const override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString Text(double number) const;
    bool Parse(const QString& text, double& number) const;
    double Rounded(double number) const;
    void ShowValue();
    // A value too long for the editor (one from the settings file) is shown whole in a
    // smaller font rather than scrolled to its last digits.
    void FitFontToValue();

    double value = 0;
    double minimum = 0;
    double maximum = 100;
    int decimals = 0;
};
