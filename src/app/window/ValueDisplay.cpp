/*
 * Sets the box up once: read-only, centred, and in a bold copy of its inherited font.
 */
#include "app/window/ValueDisplay.h"

ValueDisplay::ValueDisplay(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
    setReadOnly(true);
    setAlignment(Qt::AlignCenter);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}
