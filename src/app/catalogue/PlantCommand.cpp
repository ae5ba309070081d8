/*
 * Serves the command-line plant listings and trends: OnPlant reads the address from the settings
 * file, opens a connection under one fixed name, prepares the schema, hands the connection to a
 * reading and closes it however the reading ends. PlantRunsListing and PlantTrend are readings
 * over PlantQuery's functions.
 */
#include "app/catalogue/PlantCommand.h"

#include "app/catalogue/PlantDatabase.h"
#include "app/catalogue/PlantSchema.h"
#include "base/IniFile.h"
#include "catalogue/PlantAddress.h"

#include <QSqlDatabase>

namespace {

const QString connectionName = "plant-command";

template <typename Reading> auto OnPlant(const std::string& settingsFile, Reading reading) {
    const std::optional<PlantAddress> address = ReadPlantAddress(IniFile(settingsFile));
    if (!address)
        throw Exception("--plant needs the plant catalogue's address in " + settingsFile +
                        ": [Catalogue] Database=postgresql://USER@HOST:PORT/DBNAME");
    // Declared before database so that, locals ending in reverse order, the handle is gone before
    // the connection is closed and removed; it also runs when opening, preparing or reading
    // throws.
    struct Closing {
        ~Closing() { ClosePlantDatabase(connectionName); }
    } closing;
    QSqlDatabase database = OpenPlantDatabase(*address, connectionName);
    // Creates the tables of a new database; refuses one of a newer program.
    PreparePlantSchema(database);
    return reading(database);
}

} // namespace

std::string PlantRunsListing(const std::string& settingsFile, const PlantFilter& filter, bool json) {
    return OnPlant(settingsFile, [&](QSqlDatabase& database) {
        return json ? PlantRunsJson(database, filter) : PlantRunsText(database, filter);
    });
}

std::vector<double> PlantTrend(const std::string& settingsFile, const PlantFilter& filter,
                               const std::string& figure, int line) {
    return OnPlant(settingsFile,
                   [&](QSqlDatabase& database) { return PlantTrendValues(database, filter, figure, line); });
}
