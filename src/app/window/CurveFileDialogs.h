#pragma once

#include "curves/SaveFormat.h"

#include <optional>
#include <string>

class QFileDialog;
class QWidget;

// Where and how the user chose to save.
struct SaveChoice {
    std::string Path;
    SaveFormat Format;
};

// The window's Open and Save dialogs for curve files, built on first use (building them slows the
// start) and kept, so that they remember where the user was. Both start in the program's folder;
// Open also offers the run archive's folder in its side bar.
class CurveFileDialogs {
public:
    CurveFileDialogs(QWidget& owner, std::string startFolder, std::string archiveFolder);

    QFileDialog& OpenDialog();
    QFileDialog& SaveDialog();

    // The curve file the user picks; nothing when the dialog is cancelled.
    std::optional<std::string> ChooseFileToOpen();
    // The file and the format of the chosen type, or of the typed extension when it names another
    // format; nothing when the dialog is cancelled.
    std::optional<SaveChoice> ChooseWhereToSave();

private:
    QWidget& owner;
    const std::string startFolder;
    const std::string archiveFolder;
    QFileDialog* openDialog = nullptr;
    QFileDialog* saveDialog = nullptr;
};
