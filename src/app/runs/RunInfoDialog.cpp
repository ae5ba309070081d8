/*
 * Shows a run's information in a RunInfoFields group with OK and Cancel buttons. Info merges the
 * four edited fields into a copy of the information the dialog was given, so every other field
 * comes back unchanged.
 */
#include "app/runs/RunInfoDialog.h"

#include "app/runs/RunInfoFields.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

RunInfoDialog::RunInfoDialog(const QString& runName, const RunInfo& info, QWidget* parent)
    : QDialog(parent), original(info) {
    setObjectName(QStringLiteral("dlgRunInfo"));
    setWindowTitle(tr("Run information: %1").arg(runName));
    fields = new RunInfoFields(this);
    fields->setTitle(runName);
    fields->SetEntry({info.Operator, info.Board, info.Job, info.Note});
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addWidget(fields);
    column->addWidget(buttons);
}

RunInfo RunInfoDialog::Info() const {
    const NextRunEntry entry = fields->Entry();
    // Starting from the original copy keeps the profile, norm, station and the rest. The four
    // texts come back trimmed by Entry.
    RunInfo info = original;
    info.Operator = entry.Operator;
    info.Board = entry.Board;
    info.Job = entry.Job;
    info.Note = entry.Note;
    return info;
}
