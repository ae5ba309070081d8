#pragma once

#include <QFileDialog>

// A save dialog that adds its default suffix whenever the typed file name itself has no
// extension, also inside a folder whose name has a dot (where the plain dialog adds none); the
// suffix is added before the dialog asks about replacing an existing file.
class DefaultSuffixFileDialog : public QFileDialog {
    Q_OBJECT

public:
    explicit DefaultSuffixFileDialog(QWidget* parent = nullptr);

    void accept() override;
};
