#pragma once

#include "app/support/AppTestSupport.h"
#include "catalogue/PlantAddress.h"
#include "support/PgServer.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

// One real PostgreSQL server for a test suite, with a station user whose password is in a password
// file of the suite's own (PGPASSFILE), and a fresh database for each test.
class PlantServerTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // A new database owned by the station user, and its address.
    PlantAddress NewDatabase();
    // The admin's view of the database: psql's output of the query.
    std::string Query(const PlantAddress& address, const std::string& sql) const;
    // The same, for polling: empty while the query fails (the tables are not there yet).
    std::string QueryWhenReady(const PlantAddress& address, const std::string& sql) const;
    // The plant's tables, as another station or the administrator left them.
    void CreateSchema(const PlantAddress& address) const;
    // Points libpq at a password file with the given password for the station user.
    void UsePassword(const std::string& password) const;

    static std::unique_ptr<PgServer> server;
    static const std::string stationUser;
    static const std::string stationPassword;
};

// Long enough for a retry after a refused or unreachable server.
constexpr int serverWaitMs = 20000;
