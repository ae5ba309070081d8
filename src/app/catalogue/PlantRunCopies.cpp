/*
 * Writes a run's bytes into a fresh numbered subfolder of one temporary folder, under the run's
 * own file name, and returns the path.
 */
#include "app/catalogue/PlantRunCopies.h"

#include "base/Exception.h"
#include "base/TextFile.h"

#include <QDir>

std::string PlantRunCopies::Write(const std::string& station, const std::string& fileName,
                                  const std::string& bytes) {
    const QString name = QString::fromStdString(fileName);
    // These names would land outside the subfolder or on the folder itself.
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/') || name.contains('\\'))
        throw Exception("The plant catalogue's run '" + fileName + "' of " + station +
                        " has no plain file name");
    if (!folder.isValid())
        throw Exception("Cannot create a temporary folder for the plant catalogue's runs: " +
                        folder.errorString().toStdString());
    // The count goes up before use, so the first copy lands in 1, the next in 2.
    const QString copyFolder = folder.filePath(QString::number(++written));
    if (!QDir().mkpath(copyFolder))
        throw Exception("Cannot create folder " + copyFolder.toStdString());
    const std::string path = QDir(copyFolder).filePath(name).toStdString();
    ReplaceFileContents(path, bytes);
    return path;
}
