/*
 * Opens and closes named PostgreSQL connections to the plant catalogue. Opening drops any
 * connection of the same name, sets the address and libpq options, connects, then sets a timeout
 * for the session's statements, turning each failure into a PlantError.
 */
#include "app/catalogue/PlantDatabase.h"

#include "app/catalogue/PlantError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Seconds: short enough that the outbox shows a dead server soon, long enough for a busy one.
constexpr int connectTimeout = 5;
constexpr int statementTimeout = 30;

} // namespace

QSqlDatabase OpenPlantDatabase(const PlantAddress& address, const QString& connectionName) {
    // The name may still hold a connection from an earlier failure; dropping it first lets
    // addDatabase register a fresh one.
    ClosePlantDatabase(connectionName);
    QSqlDatabase database = QSqlDatabase::addDatabase("QPSQL", connectionName);
    const std::string place = "the plant catalogue " + PlantAddressText(address);
    if (!database.isValid())
        throw PlantError(PlantProblem::Unreachable,
                         "Cannot open " + place + ": Qt's PostgreSQL driver is missing",
                         "Qt's PostgreSQL driver is missing");
    database.setHostName(QString::fromStdString(address.host));
    database.setPort(address.port);
    database.setUserName(QString::fromStdString(address.user));
    database.setDatabaseName(QString::fromStdString(address.database));
    // Keepalives notice a peer that vanished without closing the connection.
    database.setConnectOptions(QString("connect_timeout=%1;application_name=thermograph;keepalives=1;"
                                       "keepalives_idle=10;keepalives_interval=5;keepalives_count=3")
                                   .arg(connectTimeout));
    // connecting is true here, so any failure other than a refused login counts as Unreachable.
    if (!database.open())
        throw PlantFailure("Cannot connect to " + place, database.lastError(), true);
    QSqlQuery query(database);
    // Sent as SET statement_timeout = '30s', so the server cancels any later statement of this
    // session that runs past 30 seconds.
    if (!query.exec(QString("SET statement_timeout = '%1s'").arg(statementTimeout)))
        throw PlantFailure("Cannot set up the connection to " + place, query.lastError(), false);
    return database;
}

void ClosePlantDatabase(const QString& connectionName) {
    if (!QSqlDatabase::contains(connectionName))
        return;
    // false: fetching the handle must not open it just to close it.
    QSqlDatabase::database(connectionName, false).close();
    QSqlDatabase::removeDatabase(connectionName);
}
