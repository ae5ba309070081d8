#include "app/catalogue/PlantOutbox.h"

#include "base/Exception.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString RunText(const PlantRun& run) {
    QJsonObject object{{"station", QString::fromStdString(run.station)},
                       {"start", QString::fromStdString(run.start)},
                       {"duration_s", run.durationS},
                       {"profile", QString::fromStdString(run.profile)},
                       {"operator", QString::fromStdString(run.operatorName)},
                       {"board", QString::fromStdString(run.board)},
                       {"job", QString::fromStdString(run.job)},
                       {"note", QString::fromStdString(run.note)},
                       {"norm", QString::fromStdString(run.norm)},
                       {"lines", QString::fromStdString(run.linesJson)}};
    if (run.verdict)
        object["verdict"] = QString::fromStdString(*run.verdict);
    if (run.windowIndex)
        object["window_index"] = *run.windowIndex;
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

PlantRun RunFromText(const QString& fileName, const QString& text) {
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    PlantRun run;
    run.fileName = fileName.toStdString();
    run.station = object["station"].toString().toStdString();
    run.start = object["start"].toString().toStdString();
    run.durationS = object["duration_s"].toDouble();
    run.profile = object["profile"].toString().toStdString();
    run.operatorName = object["operator"].toString().toStdString();
    run.board = object["board"].toString().toStdString();
    run.job = object["job"].toString().toStdString();
    run.note = object["note"].toString().toStdString();
    run.norm = object["norm"].toString().toStdString();
    run.linesJson = object["lines"].toString("[]").toStdString();
    if (object.contains("verdict"))
        run.verdict = object["verdict"].toString().toStdString();
    if (object.contains("window_index"))
        run.windowIndex = object["window_index"].toDouble();
    return run;
}

} // namespace

PlantOutbox::PlantOutbox(const QString& catalogueFile, const QString& connectionName)
    : catalogueFile(catalogueFile), connectionName(connectionName) {
    QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", connectionName);
    database.setDatabaseName(catalogueFile);
    // The catalogue's own worker writes the same file: wait for its lock rather than fail.
    database.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
    QSqlQuery query(database);
    if (!database.open() ||
        !query.exec("CREATE TABLE IF NOT EXISTS plant_outbox (file_name TEXT PRIMARY KEY NOT NULL, "
                    "run TEXT NOT NULL, queued INTEGER NOT NULL)"))
        throw Exception("Cannot open the plant catalogue's outbox in " + catalogueFile.toStdString() + ": " +
                        (database.isOpen() ? query.lastError() : database.lastError()).text().toStdString());
}

PlantOutbox::~PlantOutbox() {
    QSqlDatabase::database(connectionName, false).close();
    QSqlDatabase::removeDatabase(connectionName);
}

void PlantOutbox::Add(const PlantRun& run) {
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    // queued orders the outbox and tells a replaced row from the one that was sent.
    query.prepare("INSERT OR REPLACE INTO plant_outbox (file_name, run, queued) "
                  "VALUES (?, ?, (SELECT ifnull(max(queued), 0) + 1 FROM plant_outbox))");
    query.addBindValue(QString::fromStdString(run.fileName));
    query.addBindValue(RunText(run));
    if (!query.exec())
        throw Exception("Cannot put " + run.fileName + " into the plant catalogue's outbox in " +
                        catalogueFile.toStdString() + ": " + query.lastError().text().toStdString());
}

std::vector<PlantOutbox::Entry> PlantOutbox::Waiting() const {
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    if (!query.exec("SELECT file_name, run, queued FROM plant_outbox ORDER BY queued"))
        throw Exception("Cannot read the plant catalogue's outbox in " + catalogueFile.toStdString() + ": " +
                        query.lastError().text().toStdString());
    std::vector<Entry> runs;
    while (query.next())
        runs.push_back(
            {RunFromText(query.value(0).toString(), query.value(1).toString()), query.value(2).toLongLong()});
    return runs;
}

void PlantOutbox::Remove(const Entry& sent) {
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    query.prepare("DELETE FROM plant_outbox WHERE file_name = ? AND queued = ?");
    query.addBindValue(QString::fromStdString(sent.run.fileName));
    query.addBindValue(sent.queued);
    if (!query.exec())
        throw Exception("Cannot take " + sent.run.fileName + " out of the plant catalogue's outbox in " +
                        catalogueFile.toStdString() + ": " + query.lastError().text().toStdString());
}

int PlantOutbox::Count() const {
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    if (!query.exec("SELECT count(*) FROM plant_outbox") || !query.next())
        throw Exception("Cannot count the plant catalogue's outbox in " + catalogueFile.toStdString() + ": " +
                        query.lastError().text().toStdString());
    return query.value(0).toInt();
}
