/*
 * Gives the test run a home folder of its own and points HOME and the four XDG variables at it or
 * at subfolders made inside it; QTemporaryDir removes the folder and all it holds when the object
 * goes.
 */
#include "app/support/PrivateHome.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

// QTemporaryDir replaces the trailing XXXXXX with random characters, so runs side by side get
// separate folders.
PrivateHome::PrivateHome() : Folder(QDir::tempPath() + "/thermograph-home-XXXXXX") {
    if (!Folder.isValid())
        throw std::runtime_error("cannot make a home folder for the tests: " +
                                 Folder.errorString().toStdString());
    const QString home = Folder.path();
    const struct {
        const char* Variable;
        const char* Subfolder;
    } places[] = {{"XDG_CONFIG_HOME", "/.config"},
                  {"XDG_DATA_HOME", "/.local/share"},
                  {"XDG_CACHE_HOME", "/.cache"},
                  {"XDG_RUNTIME_DIR", "/runtime"}};
    qputenv("HOME", QFile::encodeName(home));
    for (const auto& place : places) {
        const QString path = home + place.Subfolder;
        // mkpath makes the missing parents as well, so "/.local/share" creates both levels.
        QDir().mkpath(path);
        qputenv(place.Variable, QFile::encodeName(path));
    }
    // Qt refuses a runtime folder that others may read.
    QFile::setPermissions(home + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
