/*
 * Builds and runs the plant catalogue's SQL on plant_runs. WhereOf turns a PlantFilter into a
 * WHERE text with its values in placeholder order, Run prepares, binds and executes, and each
 * public function adds its own select list, order and paging before reading the rows into text,
 * JSON, trend values or catalogue entries. Filter values go in as bound values; the only SQL text
 * built from code is fixed column names, JSON expressions and sort direction. The listings, the
 * trend and the page order ties by station and file name, so runs with equal starts or sort values
 * still come in one order.
 */
#include "app/catalogue/PlantQuery.h"

#include "app/catalogue/PlantError.h"
#include "catalogue/TrendStatistics.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <algorithm>

namespace {

// The SQL after FROM, empty or starting with WHERE, and the values for its placeholders in order.
struct WhereClause {
    QString Sql;
    QVariantList Values;
};

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// A LIKE pattern that finds text anywhere: its own wildcards taken literally.
QString Anywhere(const std::string& text) {
    QString folded = Text(text).toCaseFolded();
    // Backslash first, so the escapes added for % and _ are not doubled; with LIKE's default
    // escape of backslash, 50% becomes %50\%% and matches only a literal percent sign.
    folded.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_");
    return '%' + folded + '%';
}

WhereClause WhereOf(const PlantFilter& filter) {
    const CatalogueFilter& runs = filter.Runs;
    QStringList conditions;
    WhereClause where;
    // Checks a YYYY-MM-DD day and returns it as text for CAST(? AS timestamp), which reads it as
    // that day's midnight.
    const auto day = [](const std::string& text) {
        if (!IsCalendarDay(text))
            throw Exception("'" + text + "' is no day written YYYY-MM-DD");
        return Text(text);
    };
    if (!runs.Since.empty()) {
        conditions << "start_time >= CAST(? AS timestamp)";
        where.Values << day(runs.Since);
    }
    if (!runs.Until.empty()) {
        conditions << "start_time < CAST(? AS timestamp)";
        // Only checks Until; the bound is the next day's midnight compared with <, so runs on the
        // Until day itself are included.
        day(runs.Until);
        where.Values << Text(NextCalendarDay(runs.Until));
    }
    // LIKE rather than strpos: the trigram indexes serve LIKE.
    const std::pair<const std::string*, const char*> texts[] = {{&runs.Board, "board_key"},
                                                                {&runs.Operator, "operator_key"},
                                                                {&runs.Profile, "profile_key"},
                                                                {&runs.Search, "search_key"}};
    // Each non-empty text adds one condition and one value, keeping the values in the order of
    // their placeholders.
    for (const auto& [text, column] : texts) {
        if (text->empty())
            continue;
        conditions << QString("%1 LIKE ?").arg(column);
        where.Values << Anywhere(*text);
    }
    if (runs.RunVerdict) {
        conditions << "verdict = ?";
        where.Values << Text(VerdictName(*runs.RunVerdict));
    }
    if (!filter.Station.empty()) {
        conditions << "station = ?";
        where.Values << Text(filter.Station);
    }
    // With no conditions Sql stays empty, so a caller adding a condition must choose WHERE or AND
    // by testing it.
    if (!conditions.isEmpty())
        where.Sql = " WHERE " + conditions.join(" AND ");
    return where;
}

QSqlQuery Run(QSqlDatabase& database, const QString& sql, const QVariantList& values,
              const std::string& doing) {
    QSqlQuery query(database);
    // Forward-only: every caller reads the rows once with next().
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw PlantFailure(doing, query.lastError(), false);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw PlantFailure(doing, query.lastError(), false);
    return query;
}

const char listing[] = "Cannot list the plant catalogue's runs";

// The start as the local catalogue writes it.
const QString startText = "to_char(start_time, 'YYYY-MM-DD\"T\"HH24:MI:SS')";

// A figure of a run's line (0 or 1) from the object --runs --json gives it; figure is a known name.
QString LineFigure(int line, const char* figure) {
    // lines -> n takes the n-th element of the JSON array and ->> the figure as text; a missing
    // element or field gives NULL, which stays NULL after the cast.
    return QString("CAST(lines -> %1 ->> '%2' AS double precision)").arg(line).arg(figure);
}

QString SortExpression(CatalogueColumn column) {
    switch (column) {
    case CatalogueColumn::Start:
        return "start_time";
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
        return LineFigure(0, "peak_c");
    case CatalogueColumn::Peak2:
        return LineFigure(1, "peak_c");
    case CatalogueColumn::TimeAboveLiquidus1:
        return LineFigure(0, "time_above_liquidus_s");
    case CatalogueColumn::TimeAboveLiquidus2:
        return LineFigure(1, "time_above_liquidus_s");
    case CatalogueColumn::Verdict:
        return "verdict";
    case CatalogueColumn::WindowIndex:
        return "window_index";
    case CatalogueColumn::Station:
        return "station";
    case CatalogueColumn::File:
        // File, like any value the switch does not name, sorts by file_name.
        break;
    }
    return "file_name";
}

} // namespace

std::string PlantRunsJson(QSqlDatabase& database, const PlantFilter& filter) {
    const WhereClause where = WhereOf(filter);
    QSqlQuery query =
        Run(database, "SELECT run FROM plant_runs" + where.Sql + " ORDER BY start_time, station, file_name",
            where.Values, listing);
    // With no rows the result is {"runs":[]} and a newline; otherwise each run's JSON text starts
    // its own line, separated by commas.
    std::string json = "{\"runs\":[";
    bool first = true;
    while (query.next()) {
        json += (first ? "\n" : ",\n") + query.value(0).toString().toStdString();
        first = false;
    }
    return json + "]}\n";
}

std::string PlantRunsText(QSqlDatabase& database, const PlantFilter& filter) {
    const WhereClause where = WhereOf(filter);
    QSqlQuery query = Run(database,
                          "SELECT station, run_text FROM plant_runs" + where.Sql +
                              " ORDER BY start_time, station, file_name",
                          where.Values, listing);
    std::string text;
    // One line a run: the station, a tab, then the stored run text.
    while (query.next())
        text +=
            query.value(0).toString().toStdString() + "\t" + query.value(1).toString().toStdString() + "\n";
    return text;
}

std::vector<TrendValue> PlantTrendRuns(QSqlDatabase& database, const PlantFilter& filter,
                                       const std::string& figure, int line) {
    if (!IsTrendFigure(figure) || line < 1 || line > 2)
        throw Exception("No trend of '" + figure + "' on line " + std::to_string(line));
    WhereClause where = WhereOf(filter);
    // The figure's name is one of the known ones, and goes in as a value all the same.
    const QString value = "CAST(lines -> CAST(? AS integer) ->> CAST(? AS text) AS double precision)";
    where.Sql += (where.Sql.isEmpty() ? " WHERE " : " AND ") + value + " IS NOT NULL";
    QVariantList values{line - 1, Text(figure)};
    values += where.Values;
    values << line - 1 << Text(figure);
    QSqlQuery query = Run(database,
                          "SELECT " + value + ", " + startText + " FROM plant_runs" + where.Sql +
                              " ORDER BY start_time, station, file_name",
                          values, "Cannot read the plant catalogue's trend of " + figure);
    std::vector<TrendValue> runs;
    while (query.next())
        runs.push_back({query.value(1).toString().toStdString(), std::string(), query.value(0).toDouble()});
    return runs;
}

std::vector<double> PlantTrendValues(QSqlDatabase& database, const PlantFilter& filter,
                                     const std::string& figure, int line) {
    std::vector<double> figures;
    for (const TrendValue& run : PlantTrendRuns(database, filter, figure, line))
        figures.push_back(run.Value);
    return figures;
}

int PlantRunCount(QSqlDatabase& database, const PlantFilter& filter) {
    const WhereClause where = WhereOf(filter);
    QSqlQuery query = Run(database, "SELECT count(*) FROM plant_runs" + where.Sql, where.Values, listing);
    // count(*) returns a row; the 0 covers a result without one.
    return query.next() ? query.value(0).toInt() : 0;
}

std::vector<CatalogueEntry> PlantRunPage(QSqlDatabase& database, const PlantFilter& filter,
                                         CatalogueColumn sortColumn, bool descending, int offset, int limit) {
    WhereClause where = WhereOf(filter);
    const QString direction = descending ? " DESC" : " ASC";
    where.Values << limit << offset;
    // Station and file name follow the sort column in the same direction, so rows with equal sort
    // values keep one order and no run repeats or slips between pages.
    QSqlQuery query =
        Run(database,
            "SELECT station, file_name, " + startText +
                ", duration_s, profile, operator, board, job, note, norm, verdict, window_index, "
                "jsonb_array_length(lines), " +
                LineFigure(0, "peak_c") + ", " + LineFigure(1, "peak_c") + ", " +
                LineFigure(0, "time_above_liquidus_s") + ", " + LineFigure(1, "time_above_liquidus_s") +
                ", run ->> 'error' FROM plant_runs" + where.Sql + " ORDER BY " + SortExpression(sortColumn) +
                direction + ", station" + direction + ", file_name" + direction + " LIMIT ? OFFSET ?",
            where.Values, listing);
    std::vector<CatalogueEntry> entries;
    while (query.next()) {
        CatalogueEntry entry;
        const auto text = [&](int column) { return query.value(column).toString().toStdString(); };
        const auto number = [&](int column) {
            // NULL figures, as for a missing line or field, stay empty rather than 0.
            return query.isNull(column) ? std::nullopt
                                        : std::optional<double>(query.value(column).toDouble());
        };
        entry.Info.Station = text(0);
        entry.FileName = text(1);
        entry.Start = text(2);
        entry.DurationSeconds = query.value(3).toDouble();
        entry.Info.Profile = text(4);
        entry.Info.Operator = text(5);
        entry.Info.Board = text(6);
        entry.Info.Job = text(7);
        entry.Info.Note = text(8);
        entry.Info.Norm = text(9);
        entry.OverallVerdict = VerdictOfName(text(10));
        entry.WindowIndex = number(11);
        // The number of lines is the JSON array's length, NULL reading as 0 and kept at least 0;
        // only the first two lines get figures, from columns 13 to 16.
        entry.Lines.resize(std::size_t(std::max(0, query.value(12).toInt())));
        for (std::size_t line = 0; line < std::min<std::size_t>(entry.Lines.size(), 2); ++line) {
            entry.Lines[line].Figures.Peak = number(13 + int(line));
            entry.Lines[line].Figures.TimeAboveLiquidus = number(15 + int(line));
        }
        entry.Error = text(17);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<std::string> PlantStations(QSqlDatabase& database) {
    // Lists each station with at least one run once.
    QSqlQuery query = Run(database, "SELECT DISTINCT station FROM plant_runs ORDER BY station", {}, listing);
    std::vector<std::string> stations;
    while (query.next())
        stations.push_back(query.value(0).toString().toStdString());
    return stations;
}

std::string PlantRunFileBytes(QSqlDatabase& database, const std::string& station,
                              const std::string& fileName) {
    const std::string doing = "Cannot read " + fileName + " of " + station + " from the plant catalogue";
    QSqlQuery query = Run(database, "SELECT run_file FROM plant_runs WHERE station = ? AND file_name = ?",
                          {Text(station), Text(fileName)}, doing);
    // No matching row is reported as a Refused PlantError with the short reason 'no such run'.
    if (!query.next())
        throw PlantError(PlantProblem::Refused, doing + ": there is no such run", "no such run");
    const QByteArray bytes = query.value(0).toByteArray();
    // Built from the size so zero bytes inside the file survive.
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}
