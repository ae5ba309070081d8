#include "app/catalogue/PlantSchema.h"
#include "app/catalogue/PlantDatabase.h"
#include "app/catalogue/PlantError.h"
#include "app/catalogue/PlantServer.h"

#include <QSqlDatabase>

namespace {

class PlantSchemaTest : public PlantServerTest {
protected:
    void TearDown() override { ClosePlantDatabase("schema-test"); }
};

} // namespace

TEST_F(PlantSchemaTest, CreatesTheTablesOfTheLatestVersionInAnEmptyDatabase) {
    const PlantAddress address = NewDatabase();
    {
        QSqlDatabase database = OpenPlantDatabase(address, "schema-test");
        PreparePlantSchema(database);
        // Preparing a current database again changes nothing.
        PreparePlantSchema(database);
    }
    EXPECT_EQ(Query(address, "SELECT version FROM thermograph_schema"),
              std::to_string(PlantSchemaVersion()) + "\n");
    EXPECT_GE(PlantSchemaVersion(), 2);
    const std::string indexes =
        Query(address, "SELECT string_agg(indexname, ',' ORDER BY indexname) FROM pg_indexes "
                       "WHERE tablename = 'plant_runs'");
    EXPECT_EQ(indexes,
              "plant_runs_board,plant_runs_operator,plant_runs_pkey,plant_runs_profile,plant_runs_search,"
              "plant_runs_start,plant_runs_station,plant_runs_verdict\n");
}

TEST_F(PlantSchemaTest, UpgradesAnOlderVersionAndKeepsItsRuns) {
    const PlantAddress address = NewDatabase();
    QSqlDatabase database = OpenPlantDatabase(address, "schema-test");
    PreparePlantSchema(database, 1);
    database = QSqlDatabase();
    EXPECT_EQ(Query(address, "SELECT version FROM thermograph_schema"), "1\n");
    EXPECT_EQ(Query(address, "SELECT count(*) FROM pg_indexes WHERE tablename = 'plant_runs'"), "1\n");
    Query(
        address,
        "INSERT INTO plant_runs (station, file_name, start_time, duration_s, run, run_text, lines, run_file) "
        "VALUES ('A', 'r.Ps', '2026-12-01 10:00', 300, '{}', '', '[]', 'bytes')");

    database = OpenPlantDatabase(address, "schema-test");
    PreparePlantSchema(database);
    database = QSqlDatabase();
    EXPECT_EQ(Query(address, "SELECT version FROM thermograph_schema"),
              std::to_string(PlantSchemaVersion()) + "\n");
    EXPECT_EQ(Query(address, "SELECT station, file_name, encode(run_file, 'escape') FROM plant_runs"),
              "A|r.Ps|bytes\n");
    EXPECT_EQ(Query(address, "SELECT count(*) FROM pg_indexes WHERE tablename = 'plant_runs'"), "8\n");
}

TEST_F(PlantSchemaTest, RefusesANewerVersionWithoutWritingToIt) {
    const PlantAddress address = NewDatabase();
    {
        QSqlDatabase database = OpenPlantDatabase(address, "schema-test");
        PreparePlantSchema(database);
    }
    const int newer = PlantSchemaVersion() + 1;
    Query(address, "UPDATE thermograph_schema SET version = " + std::to_string(newer));
    // A newer program dropped an index this one would create again.
    Query(address, "DROP INDEX plant_runs_search");
    QSqlDatabase database = OpenPlantDatabase(address, "schema-test");
    try {
        PreparePlantSchema(database);
        FAIL() << "a newer schema was accepted";
    } catch (const PlantError& error) {
        EXPECT_EQ(error.Problem(), PlantProblem::NewerSchema);
        EXPECT_EQ(error.Message(), "The plant catalogue " + address.database + " has schema version " +
                                       std::to_string(newer) + ", newer than this program's " +
                                       std::to_string(PlantSchemaVersion()) +
                                       "; update the program on this station. Nothing was written to it.");
    }
    EXPECT_EQ(Query(address, "SELECT version FROM thermograph_schema"), std::to_string(newer) + "\n");
    EXPECT_EQ(Query(address, "SELECT count(*) FROM pg_indexes WHERE indexname = 'plant_runs_search'"), "0\n");
}
