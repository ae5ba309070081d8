#include "app/catalogue/PlantError.h"

#include <QSqlError>

namespace {

// libpq's text has a severity prefix and trailing lines of context; the first line says it.
std::string FirstLine(const QSqlError& error) {
    QString text = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    text = text.trimmed();
    const int end = text.indexOf('\n');
    if (end >= 0)
        text = text.left(end).trimmed();
    // libpq puts where it connected before the server's own words; the setting already says where.
    for (const char* severity : {"FATAL:", "ERROR:"})
        if (text.contains(severity))
            text = text.mid(text.indexOf(severity) + int(qstrlen(severity))).trimmed();
    return text.toStdString();
}

} // namespace

PlantError PlantFailure(const std::string& doing, const QSqlError& error, bool connecting) {
    const std::string reason = FirstLine(error);
    PlantProblem problem = PlantProblem::Refused;
    const QString state = error.nativeErrorCode();
    // SQLSTATE class 28 is a refused login. A connection that never began or broke off has no SQLSTATE;
    // class 08 is a lost connection, class 57 a server shutting down or a statement timed out.
    if (state.startsWith("28") || reason.find("password") != std::string::npos)
        problem = PlantProblem::LoginRefused;
    else if (connecting || state.isEmpty() || state.startsWith("08") || state.startsWith("57"))
        problem = PlantProblem::Unreachable;
    return PlantError(problem, doing + ": " + reason, reason);
}
