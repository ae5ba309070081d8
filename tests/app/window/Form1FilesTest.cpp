#include "app/support/AppTestSupport.h"

#include "app/window/AppFiles.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(AppFilesTest, TheFilesAreNamedAfterTheExecutable) {
    const AppFiles files = AppFiles::InFolder("/opt/data", "/opt/bin/", "thermo");
    EXPECT_EQ(files.ExecutableFolder, "/opt/bin/");
    EXPECT_EQ(files.SettingsFile, "/opt/data/thermo.INI");
    EXPECT_EQ(files.ProfileTableFile, "/opt/data/thermo.dt");
    EXPECT_EQ(files.RunArchiveFolder, "/opt/data/runs");
}

TEST(AppFilesTest, TheFilesLieBesideAnExecutableInAWritableFolder) {
    TempFolder folder;
    const AppFiles files = AppFiles::ForExecutable(folder.File("thermograph"));
    EXPECT_EQ(files.ExecutableFolder, folder.Path() + "/");
    EXPECT_EQ(files.SettingsFile, folder.File("thermograph.INI"));
    EXPECT_EQ(files.ProfileTableFile, folder.File("thermograph.dt"));
    EXPECT_EQ(files.RunArchiveFolder, folder.File("runs"));

    // An extension of the executable's own is replaced.
    EXPECT_EQ(AppFiles::ForExecutable(folder.File("thermograph.exe")).SettingsFile,
              folder.File("thermograph.INI"));
}

// Tests run as root, for whom every existing folder is writable: a folder that cannot
// be written into at all stands for the read-only installation folder.
// The files of the executable at executablePath, with the user's config folder in config.
AppFiles FilesWithConfigIn(const TempFolder& config, const std::string& executablePath) {
    const QByteArray savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Path()));
    const AppFiles files = AppFiles::ForExecutable(executablePath);
    if (savedConfigHome.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedConfigHome);
    return files;
}

TEST(AppFilesTest, AnUnwritableExecutableFolderSendsTheFilesToTheUsersConfigFolder) {
    TempFolder config;
    const AppFiles files = FilesWithConfigIn(config, config.File("missing/bin/thermograph"));

    EXPECT_EQ(files.ExecutableFolder, config.File("missing/bin/"));
    EXPECT_EQ(files.SettingsFile, config.File("thermograph/thermograph.INI"));
    EXPECT_EQ(files.ProfileTableFile, config.File("thermograph/thermograph.dt"));
    EXPECT_EQ(files.RunArchiveFolder, config.File("thermograph/runs"));
    EXPECT_TRUE(QDir(QString::fromStdString(config.File("thermograph"))).exists());
    EXPECT_TRUE(files.InUserFolder);
}

// An installed copy is a "bin" folder whose "../share/applications" holds the menu entry: its files
// go to the user's folder although the folder is writable here (as /usr/bin is for root).
TEST(AppFilesTest, AnInstalledCopyKeepsItsFilesInTheUsersConfigFolder) {
    const struct {
        const char* Executable;
        const char* MenuEntry; // made in the prefix; nullptr for none
        bool InUserFolder;
    } cases[] = {
        {"prefix/bin/thermograph", "prefix/share/applications/thermograph.desktop", true},
        {"prefix/bin/thermograph", nullptr, false},
        {"prefix/bin/thermograph", "prefix/share/applications/other.desktop", false},
        {"prefix/tools/thermograph", "prefix/share/applications/thermograph.desktop", false},
    };
    for (const auto& layout : cases) {
        SCOPED_TRACE(std::string(layout.Executable) + " with " +
                     (layout.MenuEntry ? layout.MenuEntry : "no entry"));
        TempFolder tree;
        TempFolder config;
        const std::string executable = tree.File(layout.Executable);
        QDir().mkpath(QFileInfo(QString::fromStdString(executable)).path());
        if (layout.MenuEntry) {
            QDir().mkpath(QFileInfo(QString::fromStdString(tree.File(layout.MenuEntry))).path());
            tree.Write(layout.MenuEntry, "[Desktop Entry]\n");
        }
        const AppFiles files = FilesWithConfigIn(config, executable);
        const std::string folder = layout.InUserFolder
                                       ? config.File("thermograph")
                                       : QFileInfo(QString::fromStdString(executable)).path().toStdString();
        EXPECT_EQ(files.SettingsFile, folder + "/thermograph.INI");
        EXPECT_EQ(files.RunArchiveFolder, folder + "/runs");
        EXPECT_EQ(files.InUserFolder, layout.InUserFolder);
    }
}

} // namespace
