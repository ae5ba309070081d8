#include "app/window/SpinEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>

#include <algorithm>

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

bool ParseInteger(const QString& text, int& number) {
    bool ok = false;
    number = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setStyle(RepeatStyle());
    ShowValue();
    connect(this, &QAbstractSpinBox::editingFinished, this, &SpinEdit::ApplyTypedText);
}

void SpinEdit::SetValueAsInt(int newValue) {
    const bool changed = newValue != value;
    value = newValue;
    ShowValue();
    if (changed)
        emit Changed();
}

void SpinEdit::SetLimits(int newMinimum, int newMaximum) {
    minimum = newMinimum;
    maximum = std::max(newMinimum, newMaximum);
}

void SpinEdit::stepBy(int steps) {
    ApplyTypedText();
    // Widened so that a step from the far ends of int cannot overflow.
    const long long stepped = static_cast<long long>(value) + steps;
    SetValueAsInt(static_cast<int>(std::clamp<long long>(stepped, minimum, maximum)));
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
    if (text.isEmpty() || text == "-" || text == "+")
        return QValidator::Intermediate;
    int number = 0;
    if (!ParseInteger(text, number))
        return QValidator::Invalid;
    // A number outside the limits may still be on its way to one within them.
    return number >= minimum && number <= maximum ? QValidator::Acceptable : QValidator::Intermediate;
}

void SpinEdit::fixup(QString& input) const {
    int number = 0;
    input = ParseInteger(input, number) ? QString::number(std::clamp(number, minimum, maximum))
                                        : QString::number(value);
}

// Typed text counts once the user leaves the editor (by any means) or presses Enter.
void SpinEdit::ApplyTypedText() {
    QString text = lineEdit()->text();
    if (text == QString::number(value))
        return;
    fixup(text);
    SetValueAsInt(text.toInt());
    ShowValue();
}

void SpinEdit::ShowValue() {
    const QString text = QString::number(value);
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
    FitFontToValue();
}

void SpinEdit::FitFontToValue() {
    constexpr int SmallestPixels = 6;
    // The line edit's frame and text margins take a few pixels of its width.
    constexpr int Margins = 6;
    const QString text = QString::number(value);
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
