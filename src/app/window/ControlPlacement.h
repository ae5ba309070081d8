#pragma once

#include "base/UiText.h"

#include <QIcon>
#include <QRect>
#include <QString>

#include <initializer_list>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;
class SpinEdit;

// Makes the design's controls at their design places; every control carries its name as its
// object name, so that code and tests find it by that name.

template <typename Control> Control* Placed(Control* control, const char* name, QRect place) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(place);
    return control;
}

// The program's own icons: an SVG icon is read when first drawn, where a style's standard
// icons are looked up and decoded when made, which slows the start.
QIcon Icon(const char* name);

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect place,
                  Qt::Alignment alignment = Qt::AlignLeft);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect place,
                        const QIcon& icon);
SpinEdit* MakeSpinEdit(QWidget* parent, const char* name, QRect place, int value, int minimum, int maximum);
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text, QRect place, bool checked);
// The same with a text that follows the language.
QLabel* MakeLabel(QWidget* parent, const char* name, const UiText& text, QRect place,
                  Qt::Alignment alignment = Qt::AlignLeft);
QPushButton* MakeButton(QWidget* parent, const char* name, const UiText& text, QRect place,
                        const QIcon& icon);
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const UiText& text, QRect place, bool checked);
QFrame* MakePanel(QFrame* panel, const char* name, QRect place);

// The design's label sizes fit the design's fonts; where a stand-in font draws a caption wider,
// each label under root that no layout places grows (away from the side it is aligned to) rather
// than cut it off.
void WidenLabelsToTheirText(QWidget& root);

// Each list is an order of the Tab key.
void SetTabOrders(QWidget& window, std::initializer_list<std::initializer_list<QWidget*>> orders);

// Lays out one row of a page or panel: the filling control takes what the fixed-width
// control at the right edge leaves.
void FillWithRightEdge(QWidget* container, QWidget* filling, QWidget* rightEdge, int rightWidth);
