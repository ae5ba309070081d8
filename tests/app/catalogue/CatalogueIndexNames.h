#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <set>
#include <string>

// The names of the indexes the database file's run table has, as SQLite lists them (the primary key's
// own index left out), read through a connection of its own.
inline std::set<std::string> RunIndexNames(const std::string& databaseFile) {
    const QString connection = "run-index-names";
    std::set<std::string> names;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", connection);
        database.setDatabaseName(QString::fromStdString(databaseFile));
        if (database.open()) {
            QSqlQuery query(database);
            query.exec("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'runs' AND sql IS "
                       "NOT NULL");
            while (query.next())
                names.insert(query.value(0).toString().toStdString());
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return names;
}
