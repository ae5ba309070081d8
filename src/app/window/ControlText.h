#pragma once

#include "base/UiText.h"

class QWidget;

// Shows the text in the language in use on the control (a label's or a button's text, a group
// box's title) and keeps its source on the control, so that RetranslateControls can show it in
// another language.
void ShowText(QWidget* control, const UiText& text);
template <typename Control> Control* WithText(Control* control, const UiText& text) {
    ShowText(control, text);
    return control;
}

// Shows the text of every control under root that ShowText gave one, in the language now in use.
void RetranslateControls(QWidget& root);
