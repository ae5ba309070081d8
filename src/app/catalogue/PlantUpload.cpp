/*
 * Writes one run into plant_runs with a single upsert keyed on station and file name, inside its
 * own transaction. On failure it rolls back and throws a PlantError carrying the database's
 * reason. A test hook may pause between the insert and the commit.
 */
#include "app/catalogue/PlantUpload.h"

#include "app/catalogue/PlantError.h"
#include "catalogue/PlantRun.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

QVariant Text(const std::string& text) {
    return QString::fromStdString(text);
}

// Case folding lets the key columns be matched regardless of case.
QString Folded(const std::string& text) {
    return QString::fromStdString(text).toCaseFolded();
}

} // namespace

void UploadPlantRun(QSqlDatabase& database, const PlantRun& run, const PlantUploadPause& pause) {
    const std::string doing = "Cannot send " + run.fileName + " to the plant catalogue";
    if (!database.transaction())
        throw PlantFailure(doing, database.lastError(), false);
    QSqlQuery query(database);
    // The 20 placeholders match the 20 addBindValue calls below, in order. sent_at takes the
    // server's now() both on insert and on replace.
    query.prepare(
        "INSERT INTO plant_runs (station, file_name, start_time, duration_s, profile, operator, board, "
        "job, note, norm, verdict, window_index, run, run_text, lines, board_key, operator_key, profile_key, "
        "search_key, run_file, "
        "sent_at) "
        "VALUES (?, ?, CAST(? AS timestamp), ?, ?, ?, ?, ?, ?, ?, ?, ?, CAST(? AS json), ?, CAST(? AS jsonb) "
        "-> 'lines', ?, ?, ?, ?, ?, now()) "
        "ON CONFLICT (station, file_name) DO UPDATE SET start_time = EXCLUDED.start_time, "
        "duration_s = EXCLUDED.duration_s, profile = EXCLUDED.profile, operator = EXCLUDED.operator, "
        "board = EXCLUDED.board, job = EXCLUDED.job, note = EXCLUDED.note, norm = EXCLUDED.norm, "
        "verdict = EXCLUDED.verdict, window_index = EXCLUDED.window_index, run = EXCLUDED.run, run_text = "
        "EXCLUDED.run_text, "
        "run_file = EXCLUDED.run_file, sent_at = now()");
    query.addBindValue(Text(run.station));
    query.addBindValue(Text(run.fileName));
    query.addBindValue(Text(run.start));
    query.addBindValue(run.durationS);
    query.addBindValue(Text(run.profile));
    query.addBindValue(Text(run.operatorName));
    query.addBindValue(Text(run.board));
    query.addBindValue(Text(run.job));
    query.addBindValue(Text(run.note));
    query.addBindValue(Text(run.norm));
    // A null QVariant of string type binds an SQL NULL for a run without a verdict; the window
    // index does the same as a double.
    query.addBindValue(run.verdict ? Text(*run.verdict) : QVariant(QVariant::String));
    query.addBindValue(run.windowIndex ? QVariant(*run.windowIndex) : QVariant(QVariant::Double));
    // runJson is bound twice: once cast to json for the run column, and once cast to jsonb so that
    // its 'lines' member fills the lines column.
    query.addBindValue(Text(run.runJson));
    query.addBindValue(Text(run.runText));
    query.addBindValue(Text(run.runJson));
    query.addBindValue(Folded(run.board));
    query.addBindValue(Folded(run.operatorName));
    query.addBindValue(Folded(run.profile));
    // Joined with PlantSearchSeparator, so a search substring cannot run from one field into the
    // next.
    query.addBindValue(
        QStringList{Folded(run.board), Folded(run.operatorName), Folded(run.job), Folded(run.note)}.join(
            PlantSearchSeparator));
    // The raw run file goes in as bytes, into run_file.
    query.addBindValue(QByteArray(run.fileBytes.data(), int(run.fileBytes.size())));
    if (!query.exec()) {
        // The error is taken before rollback, which could replace lastError with its own.
        const PlantError failure = PlantFailure(doing, query.lastError(), false);
        database.rollback();
        throw failure;
    }
    // Between the insert and the commit: a connection cut here leaves the sender unsure whether
    // the row was stored.
    if (pause)
        pause(PlantUploadStage::BeforeCommit);
    if (!database.commit()) {
        const PlantError failure = PlantFailure(doing, database.lastError(), false);
        database.rollback();
        throw failure;
    }
}
