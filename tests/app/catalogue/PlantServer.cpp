#include "app/catalogue/PlantServer.h"

#include "app/catalogue/PlantDatabase.h"
#include "app/catalogue/PlantSchema.h"

#include <QSqlDatabase>

std::unique_ptr<PgServer> PlantServerTest::server;
const std::string PlantServerTest::stationUser = "station";
const std::string PlantServerTest::stationPassword = "station's secret";

void PlantServerTest::SetUpTestSuite() {
    server = std::make_unique<PgServer>();
    server->CreateUser(stationUser, stationPassword);
}

void PlantServerTest::TearDownTestSuite() {
    server.reset();
    qunsetenv("PGPASSFILE");
}

PlantAddress PlantServerTest::NewDatabase() {
    if (!server->IsRunning())
        server->Start();
    static int counter = 0;
    const std::string name = "plant" + std::to_string(++counter);
    server->CreateDatabase(name, stationUser);
    UsePassword(stationPassword);
    return {stationUser, "127.0.0.1", server->Port(), name};
}

std::string PlantServerTest::Query(const PlantAddress& address, const std::string& sql) const {
    return server->Sql(sql, address.database);
}

std::string PlantServerTest::QueryWhenReady(const PlantAddress& address, const std::string& sql) const {
    try {
        return Query(address, sql);
    } catch (const std::runtime_error&) {
        return {};
    }
}

void PlantServerTest::CreateSchema(const PlantAddress& address) const {
    {
        QSqlDatabase database = OpenPlantDatabase(address, "test-schema");
        PreparePlantSchema(database);
    }
    ClosePlantDatabase("test-schema");
}

void PlantServerTest::UsePassword(const std::string& password) const {
    const std::filesystem::path file = server->Folder() / "client.pgpass";
    WritePgPassFile(file,
                    {{server->Port(), "*", stationUser, password}, {server->Port(), "*", "reader", "reads"}});
    qputenv("PGPASSFILE", QByteArray::fromStdString(file.string()));
}
