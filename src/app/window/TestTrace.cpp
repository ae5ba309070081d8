/*
 * Appends a "kind: text" line to the file THERMOGRAPH_TEST_TRACE names, read once per process; a
 * file that cannot be opened is silently skipped.
 */
#include "app/window/TestTrace.h"

#include <QFile>
#include <QString>

void TraceForTests(const QString& kind, const QString& text) {
    static const QString path = qEnvironmentVariable("THERMOGRAPH_TEST_TRACE");
    if (path.isEmpty())
        return;
    QFile trace(path);
    if (trace.open(QIODevice::Append))
        trace.write((kind + ": " + text + "\n").toUtf8());
}
