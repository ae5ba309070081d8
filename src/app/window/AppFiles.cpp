#include "app/window/AppFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// The program's paths are UTF-8 texts, whatever the system's code page.
std::string Utf8(const QString& path) {
    return path.toUtf8().toStdString();
}

// The user's own folder for the files when the executable's folder is read-only.
QString UserConfigFolder() {
#ifdef _WIN32
    return QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA")) + "/Thermograph";
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/thermograph";
#endif
}

std::string WithTrailingSeparator(const std::string& folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != QDir::separator().toLatin1())
        return folder + QDir::separator().toLatin1();
    return folder;
}

bool IsWritableFolder(const QString& folder) {
#ifdef _WIN32
    // The folder's attributes do not tell (Program Files has none that forbid writing), its
    // access list does: the one sure test is to create a file there.
    QTemporaryFile probe(folder + "/.thermograph-probe-XXXXXX");
    return probe.open();
#else
    return access(QFile::encodeName(folder).constData(), W_OK) == 0;
#endif
}

// The executable lies in <prefix>/bin of an installation, whose menu entry lies in
// <prefix>/share/applications. Its files go to the user's folder even when it may write its own
// (root may write /usr/bin), so that every user has files of their own.
bool IsInstalledCopy(const QString& executableFolder) {
    const QDir folder(executableFolder);
    return folder.dirName() == QLatin1String("bin") &&
           QFileInfo::exists(folder.filePath(QStringLiteral("../share/applications/thermograph.desktop")));
}

} // namespace

AppFiles AppFiles::InFolder(const std::string& folder, const std::string& executableFolder,
                            const std::string& executableName) {
    const std::string base = WithTrailingSeparator(folder) + executableName;
    return {WithTrailingSeparator(executableFolder), base + ".INI", base + ".dt",
            WithTrailingSeparator(folder) + "runs"};
}

AppFiles AppFiles::ForExecutable(const std::string& executablePath) {
    const QFileInfo executable(QString::fromStdString(executablePath));
    const QString executableFolder = executable.absolutePath();
    // Named like the executable without its extension ("thermograph.exe" -> "thermograph").
    const std::string name = Utf8(executable.completeBaseName());
    const std::string besideExecutable = Utf8(executableFolder);
    if (IsWritableFolder(executableFolder) && !IsInstalledCopy(executableFolder))
        return InFolder(besideExecutable, besideExecutable, name);

    const QString configFolder = UserConfigFolder();
    QDir().mkpath(configFolder);
    AppFiles files = InFolder(Utf8(configFolder), besideExecutable, name);
    files.InUserFolder = true;
    return files;
}

AppFiles AppFiles::ForThisExecutable() {
    return ForExecutable(Utf8(QCoreApplication::applicationFilePath()));
}
