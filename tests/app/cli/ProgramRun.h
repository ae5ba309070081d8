#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// What the program did when run to its end.
struct Finished {
    int Status;
    QString Out;
    QString Err;
};

// The program on a machine without a display: any GUI object would abort it on the xcb platform.
// executable: a copy of the program elsewhere, which finds its settings file beside it.
inline Finished RunWithoutDisplay(const QStringList& arguments,
                                  const QString& executable = QStringLiteral(THERMOGRAPH_PATH)) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    program.start(executable, arguments);
    EXPECT_TRUE(program.waitForFinished(60000));
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}
