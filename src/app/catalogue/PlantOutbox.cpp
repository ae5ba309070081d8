/*
 * Keeps the plant outbox as a table in the local SQLite catalogue file, on a named connection
 * opened by the constructor and removed by the destructor; each method fetches that connection by
 * name without reopening it. Add queues or requeues a run file, Waiting lists the queue, and
 * Remove deletes an entry only as Waiting read it, so a run queued again while being sent stays.
 */
#include "app/catalogue/PlantOutbox.h"

#include "base/Exception.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

PlantOutbox::PlantOutbox(const QString& catalogueFile, const QString& connectionName)
    : catalogueFile(catalogueFile), connectionName(connectionName) {
    QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", connectionName);
    database.setDatabaseName(catalogueFile);
    // The catalogue's own worker writes the same file: wait for its lock rather than fail.
    database.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
    QSqlQuery query(database);
    // When opening fails there is no query error to show, so the message takes the database's.
    if (!database.open() ||
        !query.exec("CREATE TABLE IF NOT EXISTS plant_outbox (file_name TEXT PRIMARY KEY NOT NULL, "
                    "queued INTEGER NOT NULL)"))
        throw Exception("Cannot open the plant catalogue's outbox in " + catalogueFile.toStdString() + ": " +
                        (database.isOpen() ? query.lastError() : database.lastError()).text().toStdString());
}

PlantOutbox::~PlantOutbox() {
    QSqlDatabase::database(connectionName, false).close();
    QSqlDatabase::removeDatabase(connectionName);
}

void PlantOutbox::Add(const QString& fileName) {
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    // queued orders the outbox and tells a replaced row from the one that was sent.
    query.prepare("INSERT OR REPLACE INTO plant_outbox (file_name, queued) "
                  "VALUES (?, (SELECT ifnull(max(queued), 0) + 1 FROM plant_outbox))");
    query.addBindValue(fileName);
    if (!query.exec())
        throw Exception("Cannot put " + fileName.toStdString() + " into the plant catalogue's outbox in " +
                        catalogueFile.toStdString() + ": " + query.lastError().text().toStdString());
}

std::vector<PlantOutbox::Entry> PlantOutbox::Waiting() const {
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    if (!query.exec("SELECT file_name, queued FROM plant_outbox ORDER BY queued"))
        throw Exception("Cannot read the plant catalogue's outbox in " + catalogueFile.toStdString() + ": " +
                        query.lastError().text().toStdString());
    std::vector<Entry> runs;
    while (query.next())
        runs.push_back({query.value(0).toString(), query.value(1).toLongLong()});
    return runs;
}

void PlantOutbox::Remove(const Entry& sent) {
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    // Matching queued as well: had a been added again (queued 3) after being read with queued 1,
    // this deletes nothing and a stays to be sent again.
    query.prepare("DELETE FROM plant_outbox WHERE file_name = ? AND queued = ?");
    query.addBindValue(sent.fileName);
    query.addBindValue(sent.queued);
    if (!query.exec())
        throw Exception("Cannot take " + sent.fileName.toStdString() +
                        " out of the plant catalogue's outbox in " + catalogueFile.toStdString() + ": " +
                        query.lastError().text().toStdString());
}

int PlantOutbox::Count() const {
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    // count(*) yields one row, so a missing row is treated as a failure too.
    if (!query.exec("SELECT count(*) FROM plant_outbox") || !query.next())
        throw Exception("Cannot count the plant catalogue's outbox in " + catalogueFile.toStdString() + ": " +
                        query.lastError().text().toStdString());
    return query.value(0).toInt();
}
