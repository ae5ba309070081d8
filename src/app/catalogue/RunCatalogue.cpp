/*
 * Keeps the catalogue of runs in a SQLite file, through one named Qt connection per RunCatalogue.
 * The constructor opens the file, switches it to WAL and brings its schema to
 * CatalogueSchemaVersion. A Repair opening also checks the file and creates its indexes, and a
 * damaged file met then is moved aside and a fresh one made. Row, threshold and schema writes go
 * through WithWriteLock, a BEGIN IMMEDIATE transaction that nested calls join. BindRow writes rows
 * and EntryOfRow reads them back in the same column order. The count, page and trend queries share
 * the WHERE clause built by WhereOf.
 */
#include "app/catalogue/RunCatalogue.h"

#include "analysis/AnalysisReport.h"
#include "app/catalogue/CatalogueSchema.h"
#include "base/Exception.h"
#include "base/Utf8Path.h"
#include "catalogue/TrendStatistics.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

// How long a write waits for another connection's (another process's) transaction.
const char BusyTimeoutOption[] = "QSQLITE_BUSY_TIMEOUT=10000";

// SQLite's primary result codes for a file that is damaged or is no database.
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;

// Key of the meta row that holds the thresholds text.
const char ThresholdsKey[] = "thresholds";
// Joins the folded texts in search_key, so a filter substring cannot span two fields.
const QChar SearchSeparator(0x1f);

// A failure of the database itself; Damaged when SQLite found the file damaged or no database.
class CatalogueError : public EFileError {
public:
    // Damaged decides whether a Repair opening may move the file aside and start anew.
    CatalogueError(const std::string& message, bool damaged) : EFileError(message), Damaged(damaged) {}
    const bool Damaged;
};

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

std::string Utf8(const QVariant& value) {
    return value.toString().toStdString();
}

QString Folded(const std::string& text) {
    return Text(text).toCaseFolded();
}

// A missing value becomes a null QVariant of double type, which binds as SQL NULL.
QVariant Optional(const std::optional<double>& value) {
    return value ? QVariant(*value) : QVariant(QVariant::Double);
}

std::optional<double> OptionalOf(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

QVariant VerdictValue(const std::optional<Verdict>& verdict) {
    return verdict ? QVariant(Text(VerdictName(*verdict))) : QVariant(QVariant::String);
}

// A name that matches no known verdict reads as no verdict, as NULL does.
std::optional<Verdict> VerdictOf(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    for (const Verdict verdict : {Verdict::Pass, Verdict::Fail, Verdict::Incomplete})
        if (Text(VerdictName(verdict)) == value.toString())
            return verdict;
    return std::nullopt;
}

// Binds the entry's values in the order of CatalogueRunColumns, then the folded texts the filters
// match, one by one: a list of them would cost an allocation a value.
void BindRow(QSqlQuery& insert, const CatalogueEntry& entry) {
    const RunInfo& info = entry.Info;
    int column = 0;
    // column counts every bind, so each value's position is its order here. BindRow, EntryOfRow
    // and the placeholders Apply prepares must stay in step.
    const auto bind = [&](const QVariant& value) { insert.bindValue(column++, value); };
    for (const QVariant& value : {QVariant(Text(entry.Path)),
                                  QVariant(Text(entry.FileName)),
                                  QVariant(Text(entry.Start)),
                                  QVariant(entry.DurationSeconds),
                                  QVariant(qint64(entry.RunStamp.Size)),
                                  QVariant(qint64(entry.RunStamp.Modified)),
                                  QVariant(qint64(entry.InfoStamp.Size)),
                                  QVariant(qint64(entry.InfoStamp.Modified)),
                                  QVariant(entry.Thresholds.Liquidus),
                                  QVariant(entry.Thresholds.SoakLow),
                                  QVariant(entry.Thresholds.SoakHigh),
                                  QVariant(entry.Thresholds.SlopeWindow),
                                  QVariant(Text(info.Operator)),
                                  QVariant(Text(info.Board)),
                                  QVariant(Text(info.Job)),
                                  QVariant(Text(info.Note)),
                                  QVariant(Text(info.Profile)),
                                  QVariant(Text(info.Norm)),
                                  QVariant(Text(info.Station)),
                                  VerdictValue(entry.OverallVerdict),
                                  Optional(entry.WindowIndex),
                                  QVariant(Text(entry.Error)),
                                  QVariant(Text(entry.NormError)),
                                  QVariant(static_cast<int>(entry.Lines.size()))})
        bind(value);
    // All CatalogueLineCount slots are bound, using an empty CatalogueLine for slots the entry
    // lacks, so the number of values never depends on the entry.
    for (int index = 0; index < CatalogueLineCount; ++index) {
        const bool present = index < static_cast<int>(entry.Lines.size());
        const CatalogueLine line = present ? entry.Lines[index] : CatalogueLine{};
        bind(Text(line.Name));
        bind(line.Points);
        bind(line.Figures.Points);
        bind(line.Figures.Gapped);
        // One value per figure that LineFigureFields lists, read through its member pointer.
        for (const LineFigureField& field : LineFigureFields())
            bind(Optional(line.Figures.*field.Member));
        bind(VerdictValue(line.LineVerdict));
        bind(Optional(line.WindowIndex));
    }
    // These four fill board_key, operator_key, profile_key and search_key, the columns Apply adds
    // after CatalogueRunColumns.
    bind(Folded(info.Board));
    bind(Folded(info.Operator));
    bind(Folded(info.Profile));
    bind(QStringList{Folded(info.Board), Folded(info.Operator), Folded(info.Job), Folded(info.Note)}.join(
        SearchSeparator));
}

// Reads a row of SelectColumns in the order BindRow wrote it; the four key columns are not
// selected.
CatalogueEntry EntryOfRow(const QSqlQuery& query) {
    int column = 0;
    const auto next = [&]() { return query.value(column++); };
    CatalogueEntry entry;
    entry.Path = Utf8(next());
    entry.FileName = Utf8(next());
    entry.Start = Utf8(next());
    entry.DurationSeconds = next().toDouble();
    entry.RunStamp.Size = next().toLongLong();
    entry.RunStamp.Modified = next().toLongLong();
    entry.InfoStamp.Size = next().toLongLong();
    entry.InfoStamp.Modified = next().toLongLong();
    entry.Thresholds.Liquidus = next().toDouble();
    entry.Thresholds.SoakLow = next().toDouble();
    entry.Thresholds.SoakHigh = next().toDouble();
    entry.Thresholds.SlopeWindow = next().toDouble();
    RunInfo& info = entry.Info;
    for (std::string* field :
         {&info.Operator, &info.Board, &info.Job, &info.Note, &info.Profile, &info.Norm, &info.Station})
        *field = Utf8(next());
    entry.OverallVerdict = VerdictOf(next());
    entry.WindowIndex = OptionalOf(next());
    entry.Error = Utf8(next());
    entry.NormError = Utf8(next());
    // Line slots past this count are still read, which keeps the column cursor aligned, but are
    // dropped: with a count of 1, only the first slot's line is kept.
    const int lineCount = next().toInt();
    for (int index = 0; index < CatalogueLineCount; ++index) {
        CatalogueLine line;
        line.Name = Utf8(next());
        line.Points = next().toInt();
        line.Figures.Points = next().toInt();
        line.Figures.Gapped = next().toBool();
        for (const LineFigureField& field : LineFigureFields())
            line.Figures.*field.Member = OptionalOf(next());
        line.LineVerdict = VerdictOf(next());
        line.WindowIndex = OptionalOf(next());
        if (index < lineCount)
            entry.Lines.push_back(line);
    }
    return entry;
}

// Filter SQL together with its values in placeholder order.
struct WhereClause {
    QString Sql;
    QVariantList Values;
};

// Builds the conjunction of the filter's set conditions; an empty filter gives empty SQL and no
// values. Since and Until must be YYYY-MM-DD days, otherwise an Exception is thrown.
WhereClause WhereOf(const CatalogueFilter& filter) {
    QStringList conditions;
    WhereClause where;
    const auto day = [](const std::string& text) {
        if (!IsCalendarDay(text))
            throw Exception("'" + text + "' is no day written YYYY-MM-DD");
        return text;
    };
    if (!filter.Since.empty()) {
        conditions << "start >= ?";
        where.Values << Text(day(filter.Since));
    }
    // Until includes its day: it becomes start < the following day, so a run starting late on that
    // day still counts.
    if (!filter.Until.empty()) {
        conditions << "start < ?";
        where.Values << Text(NextCalendarDay(day(filter.Until)));
    }
    const std::pair<const std::string*, const char*> texts[] = {{&filter.Board, "board_key"},
                                                                {&filter.Operator, "operator_key"},
                                                                {&filter.Profile, "profile_key"},
                                                                {&filter.Search, "search_key"}};
    // Each set text becomes a substring test on its folded key column, with the value folded the
    // same way, so the match ignores case.
    for (const auto& [text, column] : texts) {
        if (text->empty())
            continue;
        conditions << QStringLiteral("instr(%1, ?) > 0").arg(column);
        where.Values << Folded(*text);
    }
    if (filter.RunVerdict) {
        conditions << "verdict = ?";
        where.Values << Text(VerdictName(*filter.RunVerdict));
    }
    if (!conditions.isEmpty())
        where.Sql = " WHERE " + conditions.join(" AND ");
    return where;
}

// File, and any value not listed, sorts by file_name.
QString SortColumnName(CatalogueColumn column) {
    switch (column) {
    case CatalogueColumn::Start:
        return "start";
    case CatalogueColumn::Duration:
        return "duration_s";
    case CatalogueColumn::Profile:
        return "profile";
    case CatalogueColumn::Board:
        return "board";
    case CatalogueColumn::Operator:
        return "operator";
    case CatalogueColumn::Job:
        return "job";
    case CatalogueColumn::Peak1:
        return "l1_peak_c";
    case CatalogueColumn::Peak2:
        return "l2_peak_c";
    case CatalogueColumn::TimeAboveLiquidus1:
        return "l1_time_above_liquidus_s";
    case CatalogueColumn::TimeAboveLiquidus2:
        return "l2_time_above_liquidus_s";
    case CatalogueColumn::Verdict:
        return "verdict";
    case CatalogueColumn::WindowIndex:
        return "window_index";
    case CatalogueColumn::Station:
        return "station";
    case CatalogueColumn::File:
        break;
    }
    return "file_name";
}

// Columns in CatalogueRunColumns order, the order EntryOfRow reads them.
QString SelectColumns() {
    return "SELECT " + CatalogueRunColumns().join(", ") + " FROM runs";
}

// The next name beside path that no file has: "<path>.bad", then "<path>.bad.1", ...
std::string FreeBadName(const std::string& path) {
    std::error_code error;
    std::string name = path + ".bad";
    // A name counts as taken when either it or its -wal companion exists, so a moved WAL never
    // lands on another's; with a.db.bad present, the result is a.db.bad.1.
    for (int number = 1; fs::exists(Utf8Path(name), error) || fs::exists(Utf8Path(name + "-wal"), error);
         ++number)
        name = path + ".bad." + std::to_string(number);
    return name;
}

// Atomic so that catalogues made on different threads still get distinct connection names.
std::atomic<int> connectionCount{0};

[[noreturn]] void Fail(const std::string& file, const QSqlError& error) {
    // SQLite's extended codes keep the primary code in the low byte: an extended code of 267 masks
    // to 11, SqliteCorrupt.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    throw CatalogueError("Catalogue " + file + ": " + error.text().toStdString(),
                         code == SqliteCorrupt || code == SqliteNotADatabase);
}

// Prepares, binds the values by position and executes, returning the query before its first row;
// any failure throws a CatalogueError through Fail. The connection is looked up without being
// opened again.
QSqlQuery Run(const QString& connection, const std::string& file, const QString& sql,
              const QVariantList& values = {}) {
    QSqlQuery query(QSqlDatabase::database(connection, false));
    if (!query.prepare(sql))
        Fail(file, query.lastError());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        Fail(file, query.lastError());
    return query;
}

} // namespace

RunCatalogue::RunCatalogue(const std::string& databaseFile, CatalogueOpening opening)
    : databaseFile(databaseFile), connectionName(QStringLiteral("catalogue-%1").arg(++connectionCount)) {
    // The first failure closes the connection. Only a damaged file under Repair goes on to a
    // second try; every other failure is rethrown.
    try {
        Open(opening);
        return;
    } catch (const CatalogueError& error) {
        // Closing first releases the file for the rename and frees the connection name for the
        // next Open.
        Close();
        if (!error.Damaged || opening != CatalogueOpening::Repair)
            throw;
    }
    try {
        // The second Open finds no file at the path, so SQLite makes a new one at version 0, and
        // Upgrade builds the schema in it.
        MoveAside();
        Open(opening);
    } catch (...) {
        // A failure now leaves no connection behind, since the constructor throws and the
        // destructor will not run.
        Close();
        throw;
    }
}

RunCatalogue::~RunCatalogue() {
    Close();
}

void RunCatalogue::Open(CatalogueOpening opening) {
    {
        // The handle is scoped to this block so no copy of it remains when Close removes the
        // connection.
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", connectionName);
        database.setDatabaseName(Text(databaseFile));
        // Writes wait up to 10000 ms for another connection's lock before failing as busy.
        database.setConnectOptions(BusyTimeoutOption);
        if (!database.open())
            throw CatalogueError(
                "Catalogue " + databaseFile + ": " + database.lastError().text().toStdString(), false);
    }
    // A catalogue of a newer program is left exactly as it is.
    if (Version() > CatalogueSchemaVersion)
        throw CatalogueError("Catalogue " + databaseFile + " was made by a newer version of the program",
                             false);
    // Readers never wait for the writer, and a killed writer leaves a whole database behind.
    Run(connectionName, databaseFile, "PRAGMA journal_mode=WAL");
    // In WAL mode, NORMAL keeps the file consistent after a crash but may lose the latest commits
    // on power loss. The negative cache_size below counts KiB, 32768 of them.
    Run(connectionName, databaseFile, "PRAGMA synchronous=NORMAL");
    // Room for the indexes of 10^4 runs, so that a large write does not spill pages it touches again.
    Run(connectionName, databaseFile, "PRAGMA cache_size=-32768");
    if (opening == CatalogueOpening::Repair) {
        // quick_check(1) stops at the first problem and answers one row, "ok" when it finds none.
        // Anything else is taken as damage, which lets the constructor move the file aside.
        QSqlQuery check = Run(connectionName, databaseFile, "PRAGMA quick_check(1)");
        if (!check.next() || check.value(0).toString() != "ok")
            throw CatalogueError("Catalogue " + databaseFile + " is damaged", true);
    }
    Upgrade();
    // Finishes a first catalogue that was killed before it made its indexes; only an opening that
    // may write, so that a reader never takes the write lock.
    if (opening == CatalogueOpening::Repair)
        CreateIndexes();
}

// user_version is 0 in a new file, so a fresh catalogue upgrades from step 0.
int RunCatalogue::Version() {
    QSqlQuery query = Run(connectionName, databaseFile, "PRAGMA user_version");
    return query.next() ? query.value(0).toInt() : 0;
}

void RunCatalogue::Upgrade() {
    // The usual case returns without taking the write lock, so a reader never takes it.
    if (Version() == CatalogueSchemaVersion)
        return;
    // Another process may be making the schema at the same time: the version is read again under the
    // write lock.
    WithWriteLock([&] {
        // Example: current 1 and CatalogueSchemaVersion 3 run CatalogueUpgradeStep(1) and
        // CatalogueUpgradeStep(2), then record 3, all in one transaction.
        int current = Version();
        if (current > CatalogueSchemaVersion)
            throw CatalogueError("Catalogue " + databaseFile + " was made by a newer version of the program",
                                 false);
        for (; current < CatalogueSchemaVersion; ++current) {
            for (const QString& statement : CatalogueUpgradeStep(current))
                Run(connectionName, databaseFile, statement);
        }
        Run(connectionName, databaseFile,
            QStringLiteral("PRAGMA user_version=%1").arg(CatalogueSchemaVersion));
    });
}

// Called by a Repair opening and after a fill.
void RunCatalogue::CreateIndexes() {
    for (const QString& statement : CatalogueIndexStatements())
        Run(connectionName, databaseFile, statement);
}

// Drops every index in one transaction, runs fill outside that transaction, then builds the
// indexes again, so the fill's rows are not indexed one at a time. If the fill fails, the indexes
// are still rebuilt where possible, and the fill's exception is the one rethrown.
void RunCatalogue::FillWithoutIndexes(const std::function<void()>& fill) {
    WithWriteLock([&] {
        for (const CatalogueIndex& index : CatalogueIndexes())
            Run(connectionName, databaseFile, "DROP INDEX IF EXISTS " + index.Name);
    });
    try {
        fill();
    } catch (...) {
        try {
            WithWriteLock([&] { CreateIndexes(); });
        } catch (const Exception&) {
            // The fill's failure is the one to tell; the next opening makes the indexes.
        }
        throw;
    }
    WithWriteLock([&] { CreateIndexes(); });
}

// BEGIN IMMEDIATE takes the write lock at the start, so no other writer comes between what work
// reads and what it writes. The writing flag lets a nested call run inside the outer transaction,
// since SQLite refuses a BEGIN inside one. On any exception, the flag is cleared, the transaction
// rolled back and the exception rethrown.
void RunCatalogue::WithWriteLock(const std::function<void()>& work) {
    if (writing) {
        work();
        return;
    }
    Run(connectionName, databaseFile, "BEGIN IMMEDIATE");
    writing = true;
    try {
        work();
        Run(connectionName, databaseFile, "COMMIT");
        writing = false;
    } catch (...) {
        writing = false;
        RollBack();
        throw;
    }
}

void RunCatalogue::RollBack() {
    try {
        Run(connectionName, databaseFile, "ROLLBACK");
    } catch (const Exception&) {
        // The first failure is the one to tell; SQLite may have rolled back already.
    }
}

// Does nothing when the connection was never added or is already removed, so the constructor and
// the destructor may both call it.
void RunCatalogue::Close() {
    if (!QSqlDatabase::contains(connectionName))
        return;
    QSqlDatabase::database(connectionName, false).close();
    QSqlDatabase::removeDatabase(connectionName);
}

// Renames the file to FreeBadName's name and its WAL beside it under the same base, so the moved
// copy keeps commits not yet checkpointed into the file. The name taken is kept in movedAside.
void RunCatalogue::MoveAside() {
    const std::string bad = FreeBadName(databaseFile);
    std::error_code error;
    fs::rename(Utf8Path(databaseFile), Utf8Path(bad), error);
    if (error)
        throw EFileError("Cannot move the damaged catalogue " + databaseFile + " aside: " + error.message());
    if (fs::exists(Utf8Path(databaseFile + "-wal"), error))
        fs::rename(Utf8Path(databaseFile + "-wal"), Utf8Path(bad + "-wal"), error);
    // The shared-memory index is rebuilt from the WAL by whoever opens it next.
    fs::remove(Utf8Path(databaseFile + "-shm"), error);
    movedAside = bad;
}

void RunCatalogue::Upsert(const CatalogueEntry& entry) {
    // A single entry goes through the same batch path.
    Apply({entry}, {});
}

void RunCatalogue::Apply(const std::vector<CatalogueEntry>& entries,
                         const std::vector<std::string>& removedPaths) {
    // An empty batch returns without taking the write lock.
    if (entries.empty() && removedPaths.empty())
        return;
    WithWriteLock([&] {
        const QStringList& columns = CatalogueRunColumns();
        QStringList marks;
        // Four extra placeholders for the key columns that BindRow binds last.
        for (int index = 0; index < columns.size() + 4; ++index)
            marks << "?";
        // Prepared once for the whole batch.
        QSqlQuery insert(QSqlDatabase::database(connectionName, false));
        // INSERT OR REPLACE replaces any row that the new one clashes with on a unique constraint,
        // instead of failing.
        if (!insert.prepare("INSERT OR REPLACE INTO runs (" + columns.join(", ") +
                            ", board_key, operator_key, profile_key, search_key) VALUES (" +
                            marks.join(", ") + ")"))
            Fail(databaseFile, insert.lastError());
        for (const CatalogueEntry& entry : entries) {
            BindRow(insert, entry);
            if (!insert.exec())
                Fail(databaseFile, insert.lastError());
        }
        // Deletions run after the inserts in the same transaction, so the batch commits or rolls
        // back as a whole.
        for (const std::string& path : removedPaths)
            Run(connectionName, databaseFile, "DELETE FROM runs WHERE path = ?", {Text(path)});
    });
}

std::optional<CatalogueEntry> RunCatalogue::Entry(const std::string& path) {
    // A path without a row gives nullopt.
    QSqlQuery query = Run(connectionName, databaseFile, SelectColumns() + " WHERE path = ?", {Text(path)});
    if (!query.next())
        return std::nullopt;
    return EntryOfRow(query);
}

// Reads only the stored file stamps, not the wide rows, for comparison with the files on disk.
std::vector<RunCatalogue::Stamps> RunCatalogue::AllStamps() {
    QSqlQuery query = Run(connectionName, databaseFile,
                          "SELECT path, run_size, run_modified, info_size, info_modified FROM runs");
    std::vector<Stamps> stamps;
    while (query.next())
        stamps.push_back({Utf8(query.value(0)),
                          {query.value(1).toLongLong(), query.value(2).toLongLong()},
                          {query.value(3).toLongLong(), query.value(4).toLongLong()}});
    return stamps;
}

// Counted with the same WHERE clause that Page uses.
int RunCatalogue::Count(const CatalogueFilter& filter) {
    const WhereClause where = WhereOf(filter);
    QSqlQuery query =
        Run(connectionName, databaseFile, "SELECT count(*) FROM runs" + where.Sql, where.Values);
    return query.next() ? query.value(0).toInt() : 0;
}

std::vector<CatalogueEntry> RunCatalogue::Page(const CatalogueQuery& catalogueQuery, int offset, int limit) {
    WhereClause where = WhereOf(catalogueQuery.Filter);
    const QString direction = catalogueQuery.Descending ? " DESC" : " ASC";
    // Ties on the sort column are broken by path in the same direction, so paging with OFFSET
    // stays stable from page to page.
    const QString order = " ORDER BY " + SortColumnName(catalogueQuery.SortColumn) + direction + ", path" +
                          direction + " LIMIT ? OFFSET ?";
    where.Values << limit << offset;
    // The LIMIT and OFFSET values follow the filter's values, matching the placeholder order in
    // the SQL.
    QSqlQuery query = Run(connectionName, databaseFile, SelectColumns() + where.Sql + order, where.Values);
    std::vector<CatalogueEntry> entries;
    while (query.next())
        entries.push_back(EntryOfRow(query));
    return entries;
}

std::vector<TrendValue> RunCatalogue::Trend(const CatalogueFilter& filter, const std::string& figure,
                                            int line) {
    // figure and line end up in a column name, which cannot be bound, so both are checked first.
    if (!IsTrendFigure(figure) || line < 1 || line > CatalogueLineCount)
        throw Exception("No trend of '" + figure + "' on line " + std::to_string(line));
    const QString column = QStringLiteral("l%1_%2").arg(line).arg(Text(figure));
    WhereClause where = WhereOf(filter);
    where.Sql += (where.Sql.isEmpty() ? " WHERE " : " AND ") + column + " IS NOT NULL";
    // Runs without a value for the figure are left out; the rest come by start, then by path.
    QSqlQuery query = Run(
        connectionName, databaseFile,
        "SELECT start, path, " + column + " FROM runs" + where.Sql + " ORDER BY start, path", where.Values);
    std::vector<TrendValue> values;
    while (query.next())
        values.push_back({Utf8(query.value(0)), Utf8(query.value(1)), query.value(2).toDouble()});
    return values;
}

std::vector<CatalogueEntry> RunCatalogue::Unreadable() {
    // Rows whose file could not be read keep a non-empty error.
    QSqlQuery query = Run(connectionName, databaseFile, SelectColumns() + " WHERE error <> '' ORDER BY path");
    std::vector<CatalogueEntry> entries;
    while (query.next())
        entries.push_back(EntryOfRow(query));
    return entries;
}

std::int64_t RunCatalogue::DataVersion() {
    // data_version changes when another connection commits to the file, so two readings that
    // differ show that someone else wrote in between.
    QSqlQuery query = Run(connectionName, databaseFile, "PRAGMA data_version");
    return query.next() ? query.value(0).toLongLong() : 0;
}

std::string RunCatalogue::StoredThresholds() {
    QSqlQuery query =
        Run(connectionName, databaseFile, "SELECT value FROM meta WHERE key = ?", {ThresholdsKey});
    // Empty when no thresholds were stored.
    return query.next() ? Utf8(query.value(0)) : std::string();
}

void RunCatalogue::ReplaceThresholds(const std::string& text) {
    WithWriteLock([&] {
        Run(connectionName, databaseFile, "INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)",
            {ThresholdsKey, Text(text)});
        // No file has size -1, so every stored stamp now differs from its file's, and a stamp
        // comparison sees every run as changed; this happens in the same transaction as the new
        // thresholds.
        Run(connectionName, databaseFile, "UPDATE runs SET run_size = -1");
    });
}
