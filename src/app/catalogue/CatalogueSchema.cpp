/*
 * Builds the catalogue schema from constant name tables: the run columns in a fixed order, the
 * step that makes the meta and runs tables from an empty file, and the secondary indexes with
 * their statements. The column list and the index list are each built once, on the first call,
 * into function-local statics, so callers may keep references to them. The upgrade step reuses the
 * column list and appends the index statements, so a new database gets its tables and indexes in
 * one step.
 */
#include "app/catalogue/CatalogueSchema.h"

#include "analysis/AnalysisReport.h"

namespace {

// The run's own columns; their order here is their order at the front of each row.
const char* const RunColumns[] = {
    "path",      "file_name",     "start",        "duration_s", "run_size",    "run_modified",
    "info_size", "info_modified", "liquidus_c",   "soak_low_c", "soak_high_c", "slope_window_s",
    "operator",  "board",         "job",          "note",       "profile",     "norm",
    "station",   "verdict",       "window_index", "error",      "norm_error",  "line_count"};

const char* const LineColumns[] = {"name", "points", "analysed_points", "gapped"};
const char* const LineJudgementColumns[] = {"verdict", "window_index"};

QString LinePrefix(int line) {
    return QStringLiteral("l%1_").arg(line);
}

} // namespace

const QStringList& CatalogueRunColumns() {
    static const QStringList columns = [] {
        QStringList list;
        for (const char* column : RunColumns)
            list << column;
        for (int line = 1; line <= CatalogueLineCount; ++line) {
            for (const char* column : LineColumns)
                list << LinePrefix(line) + column;
            for (const LineFigureField& field : LineFigureFields())
                list << LinePrefix(line) + field.JsonName;
            for (const char* column : LineJudgementColumns)
                list << LinePrefix(line) + column;
        }
        return list;
    }();
    return columns;
}

// Only version 0 has a step; any other version gets an empty list.
QStringList CatalogueUpgradeStep(int fromVersion) {
    if (fromVersion != 0)
        return {};
    QStringList definitions;
    for (const QString& column : CatalogueRunColumns())
        definitions << (column == "path" ? "path TEXT PRIMARY KEY" : column);
    // Folded copies of the texts that filters match anywhere, case-insensitively.
    definitions << "board_key TEXT NOT NULL DEFAULT ''"
                << "operator_key TEXT NOT NULL DEFAULT ''"
                << "profile_key TEXT NOT NULL DEFAULT ''"
                << "search_key TEXT NOT NULL DEFAULT ''";
    QStringList step;
    step << "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)";
    step << "CREATE TABLE runs (" + definitions.join(", ") + ")";
    return step + CatalogueIndexStatements();
}

const std::vector<CatalogueIndex>& CatalogueIndexes() {
    static const std::vector<CatalogueIndex> indexes = [] {
        std::vector<CatalogueIndex> list;
        // Every sortable column has an index, so a page of a sorted list is read without sorting the table.
        for (const char* column :
             {"start", "duration_s", "profile", "board", "operator", "job", "l1_peak_c", "l2_peak_c",
              "l1_time_above_liquidus_s", "l2_time_above_liquidus_s", "verdict", "window_index", "file_name"})
            list.push_back({QStringLiteral("runs_%1").arg(column), QStringLiteral("%1, path").arg(column)});
        // The one index with two sort columns and without path.
        list.push_back({"runs_verdict_start", "verdict, start"});
        return list;
    }();
    return indexes;
}

QStringList CatalogueIndexStatements() {
    QStringList statements;
    // IF NOT EXISTS makes these safe to run again: on a database that has its indexes they change
    // nothing.
    for (const CatalogueIndex& index : CatalogueIndexes())
        statements
            << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON runs (%2)").arg(index.Name, index.Columns);
    return statements;
}
