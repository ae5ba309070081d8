/*
 * Builds the window's Open and Save file dialogs on first use and prepares them again on every
 * call: the filters in the language in use, the start folder, and the archive folder in Open's
 * side bar. For a save, the chosen filter text is mapped back to a SaveFormat by comparing it with
 * each choice's translated filter. FormatForPath then decides the format from the typed path, with
 * that format as its fallback.
 */
#include "app/window/CurveFileDialogs.h"

#include "app/window/DefaultSuffixFileDialog.h"
#include "app/window/Language.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include <utility>

namespace {

// The filter in the language in use.
QString FilterText(const SaveFormatChoice& choice) {
    return Translated("SaveFormat", choice.Filter);
}

QString CurveFileFilter() {
    return FilterText(ChoiceOf(SaveFormat::CurveFile));
}

// A filter text that matches no choice's translation falls back to the curve file format.
SaveFormat FormatOfFilter(const QString& filter) {
    for (const SaveFormatChoice& choice : SaveFormatChoices())
        if (FilterText(choice) == filter)
            return choice.Format;
    return SaveFormat::CurveFile;
}

std::string PathOf(const QFileDialog& dialog) {
    // With nothing selected, value(0) gives an empty string, so the path is empty rather than an
    // error.
    return dialog.selectedFiles().value(0).toUtf8().toStdString();
}

// Adds the folder to the side bar of a file dialog, once, when it exists.
void OfferFolder(QFileDialog& dialog, const std::string& folder) {
    const QString path = QString::fromStdString(folder);
    const QUrl place = QUrl::fromLocalFile(path);
    QList<QUrl> places = dialog.sidebarUrls();
    // A folder that does not exist is left out, and a URL already in the side bar is not added
    // twice, since the same dialog is reused on every open.
    if (!QFileInfo(path).isDir() || places.contains(place))
        return;
    places.append(place);
    dialog.setSidebarUrls(places);
}

} // namespace

CurveFileDialogs::CurveFileDialogs(QWidget& owner, std::string startFolder, std::string archiveFolder)
    : owner(owner), startFolder(std::move(startFolder)), archiveFolder(std::move(archiveFolder)) {}

QFileDialog& CurveFileDialogs::OpenDialog() {
    if (openDialog == nullptr) {
        openDialog = new QFileDialog(&owner);
        openDialog->setObjectName(QStringLiteral("dlgOpenFile"));
        openDialog->setOption(QFileDialog::DontUseNativeDialog);
        openDialog->setAcceptMode(QFileDialog::AcceptOpen);
    }
    return *openDialog;
}

QFileDialog& CurveFileDialogs::SaveDialog() {
    if (saveDialog == nullptr) {
        saveDialog = new DefaultSuffixFileDialog(&owner);
        saveDialog->setObjectName(QStringLiteral("dlgSaveFile"));
        // Passing false clears DontConfirmOverwrite, so the dialog asks before replacing a file;
        // the suffix is added before that question.
        saveDialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    }
    return *saveDialog;
}

std::optional<std::string> CurveFileDialogs::ChooseFileToOpen() {
    QFileDialog& dialog = OpenDialog();
    // Set on every call, so the filter follows the language in use.
    dialog.setNameFilter(CurveFileFilter());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(QString::fromStdString(startFolder));
    OfferFolder(dialog, archiveFolder);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return PathOf(dialog);
}

std::optional<SaveChoice> CurveFileDialogs::ChooseWhereToSave() {
    QFileDialog& dialog = SaveDialog();
    QStringList filters;
    for (const SaveFormatChoice& choice : SaveFormatChoices())
        filters << FilterText(choice);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(CurveFileFilter());
    dialog.setDefaultSuffix(QStringLiteral("Ps"));
    dialog.setDirectory(QString::fromStdString(startFolder));
    // The connection lasts for this exec only: picking another type switches the default suffix to
    // that format's. Disconnecting afterwards keeps repeated saves from stacking handlers on the
    // reused dialog.
    const QMetaObject::Connection suffixFollowsFilter =
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
            dialog.setDefaultSuffix(QString::fromStdString(ChoiceOf(FormatOfFilter(filter)).Suffix));
        });
    const int answer = dialog.exec();
    QObject::disconnect(suffixFollowsFilter);
    if (answer != QDialog::Accepted)
        return std::nullopt;
    const std::string path = PathOf(dialog);
    return SaveChoice{path, FormatForPath(path, FormatOfFilter(dialog.selectedNameFilter()))};
}
