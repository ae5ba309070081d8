#include "app/window/ControlPlacement.h"

#include "app/window/SpinEdit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

QIcon Icon(const char* name) {
    return QIcon(QStringLiteral(":/icons/") + QLatin1String(name) + QStringLiteral(".svg"));
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect place, Qt::Alignment alignment) {
    auto* label = Placed(new QLabel(text, parent), name, place);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect place, const QIcon& icon) {
    auto* button = Placed(new QPushButton(icon, text, parent), name, place);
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

QFrame* MakePanel(QFrame* panel, const char* name, QRect place) {
    Placed(panel, name, place);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

void FillWithRightEdge(QWidget* container, QWidget* filling, QWidget* rightEdge, int rightWidth) {
    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(filling, 1);
    if (rightEdge != nullptr) {
        rightEdge->setFixedWidth(rightWidth);
        row->addWidget(rightEdge);
    }
}
