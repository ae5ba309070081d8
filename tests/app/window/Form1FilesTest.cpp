#include "app/support/AppTestSupport.h"

#include "app/window/AppFiles.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>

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
TEST(AppFilesTest, AnUnwritableExecutableFolderSendsTheFilesToTheUsersConfigFolder) {
    TempFolder config;
    const QByteArray savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Path()));
    const AppFiles files = AppFiles::ForExecutable(config.File("missing/bin/thermograph"));
    if (savedConfigHome.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedConfigHome);

    EXPECT_EQ(files.ExecutableFolder, config.File("missing/bin/"));
    EXPECT_EQ(files.SettingsFile, config.File("thermograph/thermograph.INI"));
    EXPECT_EQ(files.ProfileTableFile, config.File("thermograph/thermograph.dt"));
    EXPECT_EQ(files.RunArchiveFolder, config.File("thermograph/runs"));
    EXPECT_TRUE(QDir(QString::fromStdString(config.File("thermograph"))).exists());
}

} // namespace
