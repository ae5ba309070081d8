#include "app/window/AppFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

std::string WithTrailingSeparator(const std::string& folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != QDir::separator().toLatin1())
        return folder + QDir::separator().toLatin1();
    return folder;
}

bool IsWritableFolder(const QString& folder) {
#ifdef _WIN32
    return QFileInfo(folder).isDir() && QFileInfo(folder).isWritable();
#else
    return access(QFile::encodeName(folder).constData(), W_OK) == 0;
#endif
}

} // namespace

AppFiles AppFiles::InFolder(const std::string& folder, const std::string& executableFolder,
                            const std::string& executableName) {
    const std::string base = WithTrailingSeparator(folder) + executableName;
    return {WithTrailingSeparator(executableFolder), base + ".INI", base + ".dt",
            WithTrailingSeparator(folder) + "runs"};
}

AppFiles AppFiles::ForExecutable(const std::string& executablePath) {
    const QFileInfo executable(QFile::decodeName(executablePath.c_str()));
    const QString executableFolder = executable.absolutePath();
    // Named like the executable without its extension ("thermograph.exe" -> "thermograph").
    const std::string name = QFile::encodeName(executable.completeBaseName()).toStdString();
    const std::string besideExecutable = QFile::encodeName(executableFolder).toStdString();
    if (IsWritableFolder(executableFolder))
        return InFolder(besideExecutable, besideExecutable, name);

    const QString configFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/thermograph";
    QDir().mkpath(configFolder);
    return InFolder(QFile::encodeName(configFolder).toStdString(), besideExecutable, name);
}

AppFiles AppFiles::ForThisExecutable() {
    return ForExecutable(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
}
