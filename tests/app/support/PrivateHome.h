#pragma once

#include <QTemporaryDir>

// A home folder of the test run's own: the file dialogs' history, Qt's own settings and any
// configuration the program writes land in it, never in the user's.
class PrivateHome {
public:
    PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

private:
    QTemporaryDir Folder;
};
