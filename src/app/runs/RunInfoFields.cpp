/*
 * Builds four line edits in a form layout and filters their key events, so that Enter moves focus
 * round a fixed cycle of the fields instead of reaching a button or a shortcut. Entry reads the
 * fields trimmed, and SetEntry fills them. ClearRunOwnFields empties only board and note. Edits to
 * operator or job emit RememberedChanged so that the owner can store them.
 */
#include "app/runs/RunInfoFields.h"

#include "app/window/ControlText.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

RunInfoFields::RunInfoFields(QWidget* parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("grpRunInfo"));
    ShowText(this, UiText("RunInfoFields", "Next run"));
    auto* form = new QFormLayout(this);
    form->setContentsMargins(6, 2, 6, 2);
    form->setVerticalSpacing(2);
    // The form layout must already be set on the box, because AddField reaches it through
    // layout().
    edtOperator = AddField("edtOperator", UiText("RunInfoFields", "Operator"), 0);
    edtBoard = AddField("edtBoard", UiText("RunInfoFields", "Board / S/N"), 1);
    edtJob = AddField("edtJob", UiText("RunInfoFields", "Job"), 2);
    edtNote = AddField("edtNote", UiText("RunInfoFields", "Note"), 3);
    setTabOrder(edtOperator, edtBoard);
    setTabOrder(edtBoard, edtJob);
    setTabOrder(edtJob, edtNote);
    // textChanged also fires on setText, so SetEntry emits RememberedChanged as well.
    connect(edtOperator, &QLineEdit::textChanged, this, &RunInfoFields::RememberedChanged);
    connect(edtJob, &QLineEdit::textChanged, this, &RunInfoFields::RememberedChanged);
}

QLineEdit* RunInfoFields::AddField(const char* name, const UiText& caption, int row) {
    auto* field = new QLineEdit(this);
    field->setObjectName(QLatin1String(name));
    field->installEventFilter(this);
    // The cast holds only because the constructor's QFormLayout is this box's layout.
    static_cast<QFormLayout*>(layout())->insertRow(row, WithText(new QLabel(this), caption), field);
    return field;
}

NextRunEntry RunInfoFields::Entry() const {
    // Surrounding whitespace is dropped, so a field holding only spaces reads as empty.
    return {edtOperator->text().trimmed().toStdString(), edtBoard->text().trimmed().toStdString(),
            edtJob->text().trimmed().toStdString(), edtNote->text().trimmed().toStdString()};
}

void RunInfoFields::SetEntry(const NextRunEntry& entry) {
    edtOperator->setText(QString::fromStdString(entry.Operator));
    edtBoard->setText(QString::fromStdString(entry.Board));
    edtJob->setText(QString::fromStdString(entry.Job));
    edtNote->setText(QString::fromStdString(entry.Note));
}

void RunInfoFields::ClearRunOwnFields() {
    edtBoard->clear();
    edtNote->clear();
}

// A line edit passes Enter on to its parents once it has handled it, where a dialog's default
// button or a window's shortcut would take it: here it is used up.
bool RunInfoFields::eventFilter(QObject* watched, QEvent* event) {
    // ShortcutOverride is taken as well, so that a shortcut bound to Enter does not fire before
    // the key press arrives.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (event->type() == QEvent::KeyPress) {
                // The operator field is repeated at the end, so the note's successor is the
                // operator. The loop looks only at the first four entries.
                QLineEdit* const order[] = {edtOperator, edtBoard, edtJob, edtNote, edtOperator};
                for (int i = 0; i < 4; ++i)
                    if (watched == order[i]) {
                        order[i + 1]->setFocus(Qt::TabFocusReason);
                        order[i + 1]->selectAll();
                    }
            }
            event->accept();
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}
