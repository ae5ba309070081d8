/*
 * Styles and filters cell editing on behalf of GridView. The editor takes the grid settings' edit
 * colours and the cell's font, and key and input-method events reaching the editor go through the
 * view's character filter.
 */
#include "app/grid/GridItemDelegate.h"

#include "app/grid/GridTableModel.h"
#include "app/grid/GridView.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

GridItemDelegate::GridItemDelegate(GridView& view, QObject* parent)
    : QStyledItemDelegate(parent), view(view) {}

QWidget* GridItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    // When the base delegate gives no editor, there is nothing to style.
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor == nullptr)
        return nullptr;
    const GridSettings& settings = view.Model().Settings();
    // A default palette supplies the colours for system colour entries.
    const QPalette standard;
    QPalette colours = editor->palette();
    colours.setColor(QPalette::Base, GridTableModel::ToQColor(settings.editColor, standard));
    colours.setColor(QPalette::Text, GridTableModel::ToQColor(settings.editFontColor, standard));
    editor->setPalette(colours);
    editor->setAutoFillBackground(true);
    editor->setFont(qvariant_cast<QFont>(index.data(Qt::FontRole)));
    return editor;
}

// Fixed cells cannot be selected or edited, but they show like the header, not greyed out.
void GridItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->state |= QStyle::State_Enabled;
}

bool GridItemDelegate::eventFilter(QObject* editor, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter with no modifier but the keypad one commits and closes with EditNextItem, which
        // GridView::closeEditor turns into a move to the next cell; Shift+Enter and the like go on
        // to the filter.
        if (enter && !(key->modifiers() & ~Qt::KeypadModifier)) {
            auto* widget = qobject_cast<QWidget*>(editor);
            emit commitData(widget);
            emit closeEditor(widget, QAbstractItemDelegate::EditNextItem);
            return true;
        }
        // True means the view swallowed the key or sent a replacement, so the editor must not see
        // this one.
        if (view.FilterEditorKey(editor, key))
            return true;
    } else if (event->type() == QEvent::InputMethod) {
        view.FilterInputMethod(static_cast<QInputMethodEvent*>(event));
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}
