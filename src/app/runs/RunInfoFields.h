#pragma once

#include "app/runs/NextRunEntry.h"
#include "base/UiText.h"

#include <QGroupBox>

class QLineEdit;

// The group "Next run": operator, board / serial number, job and note. A barcode scanner types
// the board's code followed by Enter; Enter in any field moves on to the next one (from the note
// back to the operator), so that the scan neither presses a button nor loses the code.
class RunInfoFields : public QGroupBox {
    Q_OBJECT

public:
    explicit RunInfoFields(QWidget* parent = nullptr);

    QLineEdit* edtOperator = nullptr;
    QLineEdit* edtBoard = nullptr;
    QLineEdit* edtJob = nullptr;
    QLineEdit* edtNote = nullptr;

    NextRunEntry Entry() const;
    void SetEntry(const NextRunEntry& entry);
    // Empties board and note (a run has taken them); operator and job stay.
    void ClearRunOwnFields();

signals:
    // Operator or job changed: they are remembered in the settings file.
    void RememberedChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* AddField(const char* name, const UiText& caption, int row);
};
