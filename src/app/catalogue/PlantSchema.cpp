/*
 * Reads the numbered upgrade steps of the embedded PlantSchema.sql once, and applies the missing
 * ones to a PostgreSQL database. PreparePlantSchema first reads the recorded version outside any
 * transaction, and returns when the version already reaches the target. Otherwise it opens a
 * transaction and takes a transaction-scoped advisory lock. It then reads the version again, runs
 * each missing step's statements in order and records the target version, so concurrent stations
 * upgrade one after another. Any failure inside rolls the whole upgrade back.
 */
#include "app/catalogue/PlantSchema.h"

#include "app/catalogue/PlantError.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QVariant>

// The schema's resource lives in a static library, whose resources are registered only when asked for.
static void LoadSchemaResource() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this wrapper stays outside the
    // anonymous one below.
    Q_INIT_RESOURCE(PlantSchema);
}

namespace {

// Any number that no other program takes for its advisory lock on the same database.
constexpr qint64 schemaLockKey = 0x7468726d6f677268;

// Splits the file into steps at "-- version N" lines, which must count 1, 2, 3 in order: "--
// version 1" followed by "-- version 3" throws at the second. Lines before the first header,
// comment lines and blank lines are skipped. Every other line joins the current statement until a
// line ending in ';' closes it. Throws Exception when the resource cannot be opened.
std::vector<QStringList> ReadSteps() {
    LoadSchemaResource();
    QFile file(":/catalogue/PlantSchema.sql");
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("The plant catalogue's schema is missing from the program");
    std::vector<QStringList> steps;
    const QRegularExpression versionLine("^-- version (\\d+)$");
    QString statement;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        const QRegularExpressionMatch version = versionLine.match(line);
        if (version.hasMatch()) {
            // Before emplace_back, steps.size() is the count of headers seen so far, so header N
            // must equal that count plus one.
            if (version.captured(1).toInt() != int(steps.size()) + 1)
                throw Exception("The plant catalogue's schema skips a version before " + line.toStdString());
            steps.emplace_back();
            continue;
        }
        if (line.trimmed().startsWith("--") || line.trimmed().isEmpty() || steps.empty())
            continue;
        statement += line + '\n';
        if (line.trimmed().endsWith(';')) {
            // trimmed drops the newline that the line above appended after the statement's last
            // line.
            steps.back().append(statement.trimmed());
            statement.clear();
        }
    }
    return steps;
}

// Runs one statement and turns a failure into a PlantFailure that names what was being done.
void Exec(QSqlDatabase& database, const QString& sql, const std::string& doing) {
    QSqlQuery query(database);
    if (!query.exec(sql))
        throw PlantFailure(doing, query.lastError(), false);
}

// Returns 0 for a database without the thermograph_schema table, which to_regclass reports as
// NULL, so every step from 1 runs; otherwise returns the largest recorded version.
int CurrentVersion(QSqlDatabase& database) {
    QSqlQuery query(database);
    if (!query.exec("SELECT to_regclass('thermograph_schema') IS NOT NULL"))
        throw PlantFailure("Cannot read the plant catalogue's schema version", query.lastError(), false);
    if (!query.next() || !query.value(0).toBool())
        return 0;
    if (!query.exec("SELECT max(version) FROM thermograph_schema") || !query.next())
        throw PlantFailure("Cannot read the plant catalogue's schema version", query.lastError(), false);
    return query.value(0).toInt();
}

} // namespace

// The function-local static is initialised once and thread-safely, and each caller gets its own
// copy; if ReadSteps throws, the next call tries again.
std::vector<QStringList> PlantSchemaSteps() {
    static const std::vector<QStringList> steps = ReadSteps();
    return steps;
}

int PlantSchemaVersion() {
    return int(PlantSchemaSteps().size());
}

void PreparePlantSchema(QSqlDatabase& database, int targetVersion) {
    const std::string name = database.databaseName().toStdString();
    // Most starts find the schema current: look without a transaction or a lock first.
    int version = CurrentVersion(database);
    if (version > PlantSchemaVersion())
        throw PlantError(PlantProblem::NewerSchema,
                         "The plant catalogue " + name + " has schema version " + std::to_string(version) +
                             ", newer than this program's " + std::to_string(PlantSchemaVersion()) +
                             "; update the program on this station. Nothing was written to it.",
                         "schema version " + std::to_string(version) + ", this program knows up to " +
                             std::to_string(PlantSchemaVersion()));
    if (version >= targetVersion)
        return;
    if (!database.transaction())
        throw PlantFailure("Cannot upgrade the plant catalogue " + name, database.lastError(), false);
    try {
        // PostgreSQL releases this lock by itself at commit or rollback, so no unlock step is
        // needed.
        Exec(database, QString("SELECT pg_advisory_xact_lock(%1)").arg(schemaLockKey),
             "Cannot lock the plant catalogue " + name + " for its upgrade");
        // Another station may have upgraded it while we waited for the lock.
        version = CurrentVersion(database);
        const std::vector<QStringList> steps = PlantSchemaSteps();
        // Steps are numbered from 1 but the vector from 0: with version 2 and target 4, steps[2]
        // and steps[3] run.
        for (int step = version + 1; step <= targetVersion; ++step)
            for (const QString& statement : steps[std::size_t(step - 1)])
                Exec(database, statement,
                     "Cannot upgrade the plant catalogue " + name + " to schema version " +
                         std::to_string(step));
        // When another station finished the upgrade during the wait, nothing ran above and the
        // version row is left alone.
        if (version < targetVersion)
            Exec(database, QString("UPDATE thermograph_schema SET version = %1").arg(targetVersion),
                 "Cannot record the plant catalogue's schema version");
        if (!database.commit())
            throw PlantFailure("Cannot upgrade the plant catalogue " + name, database.lastError(), false);
    } catch (...) {
        // The rollback's own result is not checked; the error that brought control here is the one
        // rethrown.
        database.rollback();
        throw;
    }
}
