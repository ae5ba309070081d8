#include "app/catalogue/PlantQuery.h"

#include "app/catalogue/PlantError.h"
#include "catalogue/TrendStatistics.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace {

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
    folded.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_");
    return '%' + folded + '%';
}

WhereClause WhereOf(const PlantFilter& filter) {
    const CatalogueFilter& runs = filter.Runs;
    QStringList conditions;
    WhereClause where;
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
        day(runs.Until);
        where.Values << Text(NextCalendarDay(runs.Until));
    }
    // LIKE rather than strpos: the trigram indexes serve LIKE.
    const std::pair<const std::string*, const char*> texts[] = {{&runs.Board, "board_key"},
                                                                {&runs.Operator, "operator_key"},
                                                                {&runs.Profile, "profile_key"},
                                                                {&runs.Search, "search_key"}};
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
    if (!conditions.isEmpty())
        where.Sql = " WHERE " + conditions.join(" AND ");
    return where;
}

QSqlQuery Run(QSqlDatabase& database, const QString& sql, const QVariantList& values,
              const std::string& doing) {
    QSqlQuery query(database);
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

} // namespace

std::string PlantRunsJson(QSqlDatabase& database, const PlantFilter& filter) {
    const WhereClause where = WhereOf(filter);
    QSqlQuery query =
        Run(database, "SELECT run FROM plant_runs" + where.Sql + " ORDER BY start_time, station, file_name",
            where.Values, listing);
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
    while (query.next())
        text +=
            query.value(0).toString().toStdString() + "\t" + query.value(1).toString().toStdString() + "\n";
    return text;
}

std::vector<double> PlantTrendValues(QSqlDatabase& database, const PlantFilter& filter,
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
    QSqlQuery query =
        Run(database,
            "SELECT " + value + " FROM plant_runs" + where.Sql + " ORDER BY start_time, station, file_name",
            values, "Cannot read the plant catalogue's trend of " + figure);
    std::vector<double> figures;
    while (query.next())
        figures.push_back(query.value(0).toDouble());
    return figures;
}

std::string PlantRunFileBytes(QSqlDatabase& database, const std::string& station,
                              const std::string& fileName) {
    const std::string doing = "Cannot read " + fileName + " of " + station + " from the plant catalogue";
    QSqlQuery query = Run(database, "SELECT run_file FROM plant_runs WHERE station = ? AND file_name = ?",
                          {Text(station), Text(fileName)}, doing);
    if (!query.next())
        throw PlantError(PlantProblem::Refused, doing + ": there is no such run", "no such run");
    const QByteArray bytes = query.value(0).toByteArray();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}
