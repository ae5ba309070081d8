#include "app/catalogue/PlantCatalogue.h"
#include "app/catalogue/PlantSchema.h"
#include "app/catalogue/PlantServer.h"
#include "app/catalogue/PlantStationFolder.h"
#include "app/catalogue/PlantStatus.h"
#include "catalogue/CatalogueEntry.h"
#include "catalogue/CatalogueJson.h"
#include "catalogue/RunInfo.h"
#include "support/FileBytes.h"

#include <QCryptographicHash>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>

namespace {

// The sender's last status text, kept as it arrives.
struct StatusWatch {
    explicit StatusWatch(PlantCatalogue& catalogue) {
        QObject::connect(catalogue.Sender(), &PlantSender::StatusChanged, &context,
                         [this](const QString& text) { last = text; });
    }
    QObject context;
    QString last;
};

std::string SqlLiteral(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

class PlantSenderTest : public PlantServerTest {
protected:
    std::string Rows(const PlantAddress& address) const {
        return Query(address, "SELECT station, file_name, board, start_time, md5(run_file) FROM plant_runs "
                              "ORDER BY station");
    }
    static std::string Md5OfRunFile() {
        const std::string bytes = ReadBytes(TEST_DATA_DIR "/ReflowTwoLines.Ps");
        return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Md5)
            .toHex()
            .toStdString();
    }
};

} // namespace

#include <QCryptographicHash>

TEST_F(PlantSenderTest, TwoStationsSendTheirRunsByteForByte) {
    const PlantAddress address = NewDatabase();
    StationFolder first("Line1-A"), second("Line1-B");
    PlantCatalogue firstCatalogue(address, first.sources);
    PlantCatalogue secondCatalogue(address, second.sources);
    firstCatalogue.Send(first.fileName);
    secondCatalogue.Send(second.fileName);
    ASSERT_TRUE(WaitUntil([&] { return QueryWhenReady(address, "SELECT count(*) FROM plant_runs") == "2\n"; },
                          serverWaitMs));
    const std::string md5 = Md5OfRunFile();
    EXPECT_EQ(Rows(address), "Line1-A|2026-12-13_10-15-00.Ps|SN-Line1-A|2026-12-13 10:15:00|" + md5 + "\n" +
                                 "Line1-B|2026-12-13_10-15-00.Ps|SN-Line1-B|2026-12-13 10:15:00|" + md5 +
                                 "\n");
    // The row holds what the station's own catalogue says of the run.
    for (const StationFolder* station : {&first, &second}) {
        const CatalogueEntry local = CatalogueRunFile(station->RunPath().toStdString(), {}, "");
        ASSERT_TRUE(local.Error.empty()) << local.Error;
        EXPECT_EQ(Query(address, "SELECT run::jsonb = " + SqlLiteral(CatalogueRunJson(local)) +
                                     "::jsonb, duration_s = " + std::to_string(local.DurationSeconds) +
                                     " FROM plant_runs WHERE station = " + SqlLiteral(local.Info.Station)),
                  "t|t\n");
    }
}

TEST_F(PlantSenderTest, ARunWaitsInTheOutboxWhileTheServerIsDownAndArrivesOnce) {
    const PlantAddress address = NewDatabase();
    StationFolder station("Line2");
    server->StopImmediately();
    PlantCatalogue catalogue(address, station.sources);
    StatusWatch status(catalogue);
    catalogue.Send(station.fileName);
    ASSERT_TRUE(WaitUntil(
        [&] { return status.last.startsWith("Plant catalogue: 1 run waiting (server unreachable: "); },
        serverWaitMs))
        << status.last.toStdString();
    server->Start();
    ASSERT_TRUE(WaitUntil([&] { return status.last.isEmpty(); }, 30000)) << status.last.toStdString();
    EXPECT_EQ(Query(address, "SELECT count(*), min(station) FROM plant_runs"), "1|Line2\n");
}

TEST_F(PlantSenderTest, TheOutboxOutlivesTheProgramAndSendsAtTheNextStart) {
    const PlantAddress address = NewDatabase();
    StationFolder station("Line3");
    server->StopImmediately();
    {
        PlantCatalogue catalogue(address, station.sources);
        StatusWatch status(catalogue);
        catalogue.Send(station.fileName);
        ASSERT_TRUE(WaitUntil([&] { return status.last.contains("server unreachable"); }, serverWaitMs));
    }
    server->Start();
    PlantCatalogue catalogue(address, station.sources);
    ASSERT_TRUE(WaitUntil([&] { return QueryWhenReady(address, "SELECT count(*) FROM plant_runs") == "1\n"; },
                          serverWaitMs));
}

TEST_F(PlantSenderTest, AConnectionDroppedAtTheCommitLeavesOneRowAfterTheRetry) {
    const PlantAddress address = NewDatabase();
    StationFolder station("Line4");
    std::atomic<int> dropped{0};
    // The first upload's connection ends at its commit, ended by the server from a second connection.
    const PlantUploadPause dropAtCommit = [&](PlantUploadStage stage) {
        if (stage == PlantUploadStage::BeforeCommit && dropped++ == 0)
            server->Sql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = "
                        "'thermograph' AND datname = '" +
                        address.database + "'");
    };
    PlantCatalogue catalogue(address, station.sources, nullptr, dropAtCommit);
    StatusWatch status(catalogue);
    catalogue.Send(station.fileName);
    ASSERT_TRUE(WaitUntil([&] { return dropped >= 2 && status.last.isEmpty(); }, serverWaitMs))
        << status.last.toStdString();
    // Sent again, as after a commit whose end the station never heard: still one row.
    catalogue.Send(station.fileName);
    ASSERT_TRUE(WaitUntil([&] { return dropped >= 3 && status.last.isEmpty(); }, serverWaitMs));
    EXPECT_EQ(Query(address, "SELECT count(*) FROM plant_runs"), "1\n");
}

TEST_F(PlantSenderTest, RefusalsShowOnTheStatusLineAndLoseNoRun) {
    struct Case {
        const char* name;
        std::function<void(PlantAddress&)> refuse;
        QString status;
    };
    const std::vector<Case> cases = {
        {"wrong password", [&](PlantAddress&) { UsePassword("not the password"); },
         "Plant catalogue: 1 run waiting (login refused: password authentication failed for user "
         "\"station\")"},
        {"read-only user",
         [&](PlantAddress& address) {
             address.user = "reader";
             server->Sql("GRANT SELECT ON plant_runs, thermograph_schema TO reader", address.database);
         },
         "Plant catalogue: 1 run waiting (server refused: permission denied for table plant_runs)"},
    };
    server->Sql("DO $$ BEGIN CREATE ROLE reader LOGIN PASSWORD 'reads'; EXCEPTION WHEN duplicate_object THEN "
                "NULL; END $$");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PlantAddress address = NewDatabase();
        // The schema is in place, as an administrator or another station left it.
        CreateSchema(address);
        StationFolder station("Line6");
        test.refuse(address);
        {
            PlantCatalogue catalogue(address, station.sources);
            StatusWatch status(catalogue);
            catalogue.Send(station.fileName);
            ASSERT_TRUE(WaitUntil([&] { return status.last == test.status; }, serverWaitMs))
                << status.last.toStdString();
        }
        address.user = stationUser;
        UsePassword(stationPassword);
        PlantCatalogue catalogue(address, station.sources);
        ASSERT_TRUE(
            WaitUntil([&] { return QueryWhenReady(address, "SELECT count(*) FROM plant_runs") == "1\n"; },
                      serverWaitMs));
    }
}

TEST_F(PlantSenderTest, ANewerSchemaKeepsTheRunWaitingAndIsNotWritten) {
    const PlantAddress address = NewDatabase();
    StationFolder station("Line7");
    CreateSchema(address);
    Query(address, "UPDATE thermograph_schema SET version = 99");
    PlantCatalogue catalogue(address, station.sources);
    StatusWatch status(catalogue);
    catalogue.Send(station.fileName);
    const QString expected =
        QString("Plant catalogue: 1 run waiting (newer schema: schema version 99, this program "
                "knows up to %1)")
            .arg(PlantSchemaVersion());
    ASSERT_TRUE(WaitUntil([&] { return status.last == expected; }, serverWaitMs))
        << status.last.toStdString();
    EXPECT_EQ(Query(address, "SELECT count(*) FROM plant_runs"), "0\n");
}
