/*
 * Keeps each control's text context and source as Qt dynamic properties when ShowText sets its
 * text, so that RetranslateControls can later walk a widget tree and show every such control's
 * text again through Translated. Show picks the setter by widget type: a button's or label's text,
 * a group box's title, or else the window title.
 */
#include "app/window/ControlText.h"

#include "app/window/Language.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QVariant>

namespace {

const char* const ContextProperty = "textContext";
const char* const SourceProperty = "textSource";

void Show(QWidget* control, const QString& text) {
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else
        control->setWindowTitle(text);
}

} // namespace

void ShowText(QWidget* control, const UiText& text) {
    control->setProperty(ContextProperty, QByteArray(text.Context));
    control->setProperty(SourceProperty, QByteArray(text.Source));
    Show(control, Translated(text));
}

void RetranslateControls(QWidget& root) {
    for (QWidget* control : root.findChildren<QWidget*>()) {
        const QByteArray context = control->property(ContextProperty).toByteArray();
        // A control that ShowText never touched has no context property, so it is skipped and its
        // text stays as code set it.
        if (context.isEmpty())
            continue;
        const QByteArray source = control->property(SourceProperty).toByteArray();
        Show(control, Translated(UiText(context.constData(), source.constData())));
    }
}
