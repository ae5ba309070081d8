#include "app/window/SpinEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The editors' own auto-repeat timing: the first repeat after 500 ms, then every 100 ms.
class SpinRepeatStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_SpinBox_ClickAutoRepeatThreshold)
            return 500;
        if (hint == SH_SpinBox_ClickAutoRepeatRate)
            return 100;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// One style for all editors, following the application's style and living as long as the application.
QStyle* RepeatStyle() {
    static QPointer<SpinRepeatStyle> style;
    if (style.isNull()) {
        style = new SpinRepeatStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setStyle(RepeatStyle());
    ShowValue();
    connect(this, &QAbstractSpinBox::editingFinished, this, &SpinEdit::ApplyTypedText);
}

int SpinEdit::ValueAsInt() const {
    return static_cast<int>(std::lround(std::clamp<double>(value, INT_MIN, INT_MAX)));
}

void SpinEdit::SetValueAsInt(int newValue) {
    SetValue(newValue);
}

void SpinEdit::SetValue(double newValue) {
    newValue = Rounded(newValue);
    const bool changed = newValue != value;
    value = newValue;
    ShowValue();
    if (changed)
        emit Changed();
}

void SpinEdit::SetDecimals(int count) {
    decimals = std::max(0, count);
    SetValue(value);
}

void SpinEdit::SetLimits(double newMinimum, double newMaximum) {
    minimum = newMinimum;
    maximum = std::max(newMinimum, newMaximum);
}

void SpinEdit::stepBy(int steps) {
    ApplyTypedText();
    SetValue(std::clamp(value + steps, minimum, maximum));
    selectAll();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
    if (isReadOnly())
        return StepNone;
    StepEnabled enabled = StepNone;
    if (value < maximum)
        enabled |= StepUpEnabled;
    if (value > minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State SpinEdit::validate(QString& input, int&) const {
    const QString text = input.trimmed();
    if (text.isEmpty() || text == "-" || text == "+" || (decimals > 0 && text.endsWith('.')))
        return QValidator::Intermediate;
    double number = 0;
    if (!Parse(text, number))
        return QValidator::Invalid;
    // A number outside the limits may still be on its way to one within them.
    return number >= minimum && number <= maximum ? QValidator::Acceptable : QValidator::Intermediate;
}

void SpinEdit::fixup(QString& input) const {
    double number = 0;
    input = Parse(input, number) ? Text(std::clamp(number, minimum, maximum)) : Text(value);
}

// Typed text counts once the user leaves the editor (by any means) or presses Enter.
void SpinEdit::ApplyTypedText() {
    QString text = lineEdit()->text();
    if (text == Text(value))
        return;
    fixup(text);
    double number = value;
    Parse(text, number);
    SetValue(number);
    ShowValue();
}

// Always with "." whatever the user's locale, as the settings file writes it.
QString SpinEdit::Text(double number) const {
    return QString::number(number, 'f', decimals);
}

// A whole number, or one with at most the editor's decimals.
bool SpinEdit::Parse(const QString& text, double& number) const {
    const QString trimmed = text.trimmed();
    const int point = trimmed.indexOf('.');
    if (point >= 0 && (decimals == 0 || trimmed.size() - point - 1 > decimals))
        return false;
    if (trimmed.contains('e', Qt::CaseInsensitive))
        return false;
    bool ok = false;
    const double parsed = decimals == 0 ? trimmed.toInt(&ok) : trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    number = parsed;
    return true;
}

double SpinEdit::Rounded(double number) const {
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::round(number * scale) / scale;
    // A number too large for its decimals is kept as it is.
    return std::isfinite(scaled) ? scaled : number;
}

void SpinEdit::ShowValue() {
    const QString text = Text(value);
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
    FitFontToValue();
}

void SpinEdit::FitFontToValue() {
    constexpr int SmallestPixels = 6;
    // The line edit's frame and text margins take a few pixels of its width.
    constexpr int Margins = 6;
    const QString text = Text(value);
    const int room = lineEdit()->contentsRect().width() - Margins;
    QFont fitted = font();
    int pixels = QFontInfo(fitted).pixelSize();
    while (pixels > SmallestPixels && QFontMetrics(fitted).horizontalAdvance(text) > room)
        fitted.setPixelSize(--pixels);
    if (lineEdit()->font() != fitted)
        lineEdit()->setFont(fitted);
}

void SpinEdit::resizeEvent(QResizeEvent* event) {
    QAbstractSpinBox::resizeEvent(event);
    FitFontToValue();
}

void SpinEdit::changeEvent(QEvent* event) {
    QAbstractSpinBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitFontToValue();
}
