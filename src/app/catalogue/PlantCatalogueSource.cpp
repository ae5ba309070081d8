/*
 * Reads the plant catalogue for the window over a Qt SQL connection of its own, named uniquely,
 * then opened, given its schema and a statement timeout in the constructor. Every read goes
 * through Read, which looks the connection up by name and appends the place to any PlantError's
 * message, so each failure names the server. Count, Page and Trend pair the given filter with the
 * station member.
 */
#include "app/catalogue/PlantCatalogueSource.h"

#include "app/catalogue/PlantDatabase.h"
#include "app/catalogue/PlantError.h"
#include "app/catalogue/PlantQuery.h"
#include "app/catalogue/PlantSchema.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Qt SQL's connection names are process-wide.
QString NextConnectionName() {
    static QAtomicInt counter;
    // The "plant-list-" prefix keeps these names apart from the sender's "plant-" ones.
    return QString("plant-list-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The window waits for each statement: a busy server gives up the list rather than freezing it.
constexpr int listStatementTimeoutS = 5;

} // namespace

PlantCatalogueSource::PlantCatalogueSource(const PlantAddress& address)
    : place("the plant catalogue " + PlantAddressText(address)), connectionName(NextConnectionName()) {
    // A throwing constructor runs no destructor, so any failure here closes the named connection
    // itself before rethrowing.
    try {
        QSqlDatabase database = OpenPlantDatabase(address, connectionName);
        PreparePlantSchema(database);
        QSqlQuery query(database);
        // Set on the session, so it holds for every later statement on this connection.
        if (!query.exec(QString("SET statement_timeout = '%1s'").arg(listStatementTimeoutS)))
            throw PlantFailure("Cannot set up the connection to " + place, query.lastError(), false);
    } catch (...) {
        ClosePlantDatabase(connectionName);
        throw;
    }
}

PlantCatalogueSource::~PlantCatalogueSource() {
    ClosePlantDatabase(connectionName);
}

// The queries' own messages say what failed; the window's box says where, too.
template <typename Reading> auto PlantCatalogueSource::Read(Reading reading) {
    // false: the connection the constructor opened is used as it is, not opened again.
    QSqlDatabase database = QSqlDatabase::database(connectionName, false);
    try {
        return reading(database);
    } catch (const PlantError& error) {
        // Problem and reason are kept and only the message grows; exceptions of other types pass
        // unchanged.
        throw PlantError(error.Problem(), error.Message() + " (" + place + ")", error.Reason());
    }
}

std::vector<std::string> PlantCatalogueSource::Stations() {
    return Read([](QSqlDatabase& database) { return PlantStations(database); });
}

std::string PlantCatalogueSource::RunFileBytes(const std::string& stationName, const std::string& fileName) {
    return Read([&](QSqlDatabase& database) { return PlantRunFileBytes(database, stationName, fileName); });
}

int PlantCatalogueSource::Count(const CatalogueFilter& filter) {
    // The filter goes in paired with station, as it does for Page and Trend.
    return Read([&](QSqlDatabase& database) { return PlantRunCount(database, {filter, station}); });
}

std::vector<CatalogueEntry> PlantCatalogueSource::Page(const CatalogueQuery& query, int offset, int limit) {
    return Read([&](QSqlDatabase& database) {
        return PlantRunPage(database, {query.Filter, station}, query.SortColumn, query.Descending, offset,
                            limit);
    });
}

std::vector<TrendValue> PlantCatalogueSource::Trend(const CatalogueFilter& filter, const std::string& figure,
                                                    int line) {
    return Read([&](QSqlDatabase& database) {
        return PlantTrendRuns(database, {filter, station}, figure, line);
    });
}
