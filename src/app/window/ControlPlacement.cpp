/*
 * Builds the window's controls at fixed places with object names. The UiText variants create the
 * control with no text and then give it its text through ShowText. Further helpers lay out a row
 * with a fixed-width right edge, widen labels that no layout places to fit their text, and chain
 * tab orders.
 */
#include "app/window/ControlPlacement.h"

#include "app/window/ControlText.h"
#include "app/window/ShadowLabel.h"
#include "app/window/SpinEdit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

QIcon Icon(const char* name) {
    return QIcon(QStringLiteral(":/icons/") + QLatin1String(name) + QStringLiteral(".svg"));
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect place,
                  Qt::Alignment alignment) {
    auto* label = Placed(new QLabel(text, parent), name, place);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect place,
                        const QIcon& icon) {
    auto* button = Placed(new QPushButton(icon, text, parent), name, place);
    // Not auto-default, so taking focus in a dialog does not make this the button that Enter
    // presses.
    button->setAutoDefault(false);
    return button;
}

SpinEdit* MakeSpinEdit(QWidget* parent, const char* name, QRect place, int value, int minimum, int maximum) {
    auto* editor = Placed(new SpinEdit(parent), name, place);
    editor->SetLimits(minimum, maximum);
    editor->SetValueAsInt(value);
    return editor;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text, QRect place, bool checked) {
    auto* box = Placed(new QCheckBox(text, parent), name, place);
    box->setChecked(checked);
    return box;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const UiText& text, QRect place,
                  Qt::Alignment alignment) {
    QLabel* label = MakeLabel(parent, name, QString(), place, alignment);
    ShowText(label, text);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const UiText& text, QRect place,
                        const QIcon& icon) {
    QPushButton* button = MakeButton(parent, name, QString(), place, icon);
    ShowText(button, text);
    return button;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const UiText& text, QRect place, bool checked) {
    QCheckBox* box = MakeCheckBox(parent, name, QString(), place, checked);
    ShowText(box, text);
    return box;
}

QFrame* MakePanel(QFrame* panel, const char* name, QRect place) {
    Placed(panel, name, place);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

void FillWithRightEdge(QWidget* container, QWidget* filling, QWidget* rightEdge, int rightWidth) {
    auto* row = new QHBoxLayout(container);
    // With no margins or spacing, the right edge keeps its fixed width and the filling's stretch
    // of 1 gives it all the rest of the container.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(filling, 1);
    if (rightEdge != nullptr) {
        rightEdge->setFixedWidth(rightWidth);
        row->addWidget(rightEdge);
    }
}

void WidenLabelsToTheirText(QWidget& root) {
    for (QLabel* label : root.findChildren<QLabel*>()) {
        // Labels that a layout places size themselves (and are not measured here for nothing).
        if (label->parentWidget()->layout() != nullptr)
            continue;
        // The needed width is the text's advance plus the margin on both sides, plus 2 pixels for
        // a ShadowLabel: 60 pixels of text with a margin of 2 need 64, or 66.
        const int needed = label->fontMetrics().horizontalAdvance(label->text()) + label->margin() * 2 +
                           (qobject_cast<ShadowLabel*>(label) != nullptr ? 2 : 0);
        QRect place = label->geometry();
        const int extra = needed - place.width();
        if (extra <= 0)
            continue;
        // The label grows away from its aligned side, so the text stays where it is anchored. With
        // a width of 50 and 66 needed, extra is 16: a right-aligned label's left edge moves 16 to
        // the left, and a centred one grows by 8 on each side.
        if (label->alignment().testFlag(Qt::AlignRight))
            place.setLeft(place.left() - extra);
        else if (label->alignment().testFlag(Qt::AlignHCenter))
            place.adjust(-extra / 2, 0, extra - extra / 2, 0);
        else
            place.setRight(place.right() + extra);
        label->setGeometry(place);
    }
}

void SetTabOrders(QWidget& window, std::initializer_list<std::initializer_list<QWidget*>> orders) {
    for (const auto& order : orders) {
        QWidget* previous = nullptr;
        // Each inner list is its own chain; the last control of one list is not linked to the
        // first control of the next.
        for (QWidget* control : order) {
            if (previous != nullptr)
                window.setTabOrder(previous, control);
            previous = control;
        }
    }
}
