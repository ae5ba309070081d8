#pragma once

#include "catalogue/RunInfo.h"

#include <QDialog>

class RunInfoFields;

// Edits a recorded run's information afterwards: operator, board, job and note. What the program
// recorded by itself (profile, norm, station) stays as it was.
class RunInfoDialog : public QDialog {
    Q_OBJECT

public:
    RunInfoDialog(const QString& runName, const RunInfo& info, QWidget* parent = nullptr);

    RunInfo Info() const;
    RunInfoFields* Fields() const { return fields; }

private:
    RunInfo original;
    RunInfoFields* fields = nullptr;
};
