#include "app/catalogue/PlantCatalogue.h"
#include "app/catalogue/PlantSchema.h"
#include "app/catalogue/PlantServer.h"
#include "app/catalogue/PlantStatus.h"
#include "support/FileBytes.h"

#include <QCryptographicHash>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>

namespace {

// A station's runs/ folder with one finished run in it, and the run's catalogue row.
struct Station {
    explicit Station(const std::string& name, const std::string& fileName = "2026-12-13_101500.Ps") {
        run.station = name;
        run.fileName = fileName;
        run.start = "2026-12-13T10:15:00";
        run.durationS = 312;
        run.profile = "BGA rework";
        run.operatorName = "Ana";
        run.board = "SN-" + name;
        run.verdict = "pass";
        run.windowIndex = 62.5;
        run.linesJson = R"([{"line":1,"peak_c":245.5}])";
        QFile::copy(TEST_DATA_DIR "/ReflowTwoLines.Ps", RunPath());
    }
    QString RunPath() const { return folder.filePath(QString::fromStdString(run.fileName)); }
    QString Catalogue() const { return folder.filePath("catalogue.sqlite"); }

    QTemporaryDir folder;
    PlantRun run;
};

// The sender's last status text, kept as it arrives.
struct StatusWatch {
    explicit StatusWatch(PlantCatalogue& catalogue) {
        QObject::connect(catalogue.Sender(), &PlantSender::StatusChanged, &context,
                         [this](const QString& text) { last = text; });
    }
    QObject context;
    QString last;
};

class PlantSenderTest : public PlantServerTest {
protected:
    std::string Rows(const PlantAddress& address) const {
        return Query(address, "SELECT station, file_name, board, verdict, window_index, lines->0->>'peak_c', "
                              "md5(run_file) FROM plant_runs ORDER BY station");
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
    Station first("Line1-A"), second("Line1-B");
    PlantCatalogue firstCatalogue(address, first.folder.path(), first.Catalogue());
    PlantCatalogue secondCatalogue(address, second.folder.path(), second.Catalogue());
    firstCatalogue.Send(first.run);
    secondCatalogue.Send(second.run);
    ASSERT_TRUE(WaitUntil([&] { return QueryWhenReady(address, "SELECT count(*) FROM plant_runs") == "2\n"; },
                          serverWaitMs));
    const std::string md5 = Md5OfRunFile();
    EXPECT_EQ(Rows(address), "Line1-A|2026-12-13_101500.Ps|SN-Line1-A|pass|62.5|245.5|" + md5 + "\n" +
                                 "Line1-B|2026-12-13_101500.Ps|SN-Line1-B|pass|62.5|245.5|" + md5 + "\n");
    EXPECT_EQ(Query(address,
                    "SELECT start_time, duration_s, profile, operator FROM plant_runs WHERE station = "
                    "'Line1-A'"),
              "2026-12-13 10:15:00|312|BGA rework|Ana\n");
}

TEST_F(PlantSenderTest, ARunWaitsInTheOutboxWhileTheServerIsDownAndArrivesOnce) {
    const PlantAddress address = NewDatabase();
    Station station("Line2");
    server->StopImmediately();
    PlantCatalogue catalogue(address, station.folder.path(), station.Catalogue());
    StatusWatch status(catalogue);
    catalogue.Send(station.run);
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
    Station station("Line3");
    server->StopImmediately();
    {
        PlantCatalogue catalogue(address, station.folder.path(), station.Catalogue());
        StatusWatch status(catalogue);
        catalogue.Send(station.run);
        ASSERT_TRUE(WaitUntil([&] { return status.last.contains("server unreachable"); }, serverWaitMs));
    }
    server->Start();
    PlantCatalogue catalogue(address, station.folder.path(), station.Catalogue());
    ASSERT_TRUE(WaitUntil([&] { return QueryWhenReady(address, "SELECT count(*) FROM plant_runs") == "1\n"; },
                          serverWaitMs));
}

TEST_F(PlantSenderTest, AConnectionDroppedAtTheCommitLeavesOneRowAfterTheRetry) {
    const PlantAddress address = NewDatabase();
    Station station("Line4");
    std::atomic<int> dropped{0};
    // The first upload's connection ends at its commit, ended by the server from a second connection.
    const PlantUploadPause dropAtCommit = [&](PlantUploadStage stage) {
        if (stage == PlantUploadStage::BeforeCommit && dropped++ == 0)
            server->Sql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = "
                        "'thermograph' AND datname = '" +
                        address.database + "'");
    };
    PlantCatalogue catalogue(address, station.folder.path(), station.Catalogue(), nullptr, dropAtCommit);
    StatusWatch status(catalogue);
    catalogue.Send(station.run);
    ASSERT_TRUE(WaitUntil([&] { return dropped >= 2 && status.last.isEmpty(); }, serverWaitMs))
        << status.last.toStdString();
    // Sent again, as after a commit whose end the station never heard: still one row.
    catalogue.Send(station.run);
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
        {
            // The schema is in place, as an administrator or another station left it.
            Station first("Line5");
            PlantCatalogue catalogue(address, first.folder.path(), first.Catalogue());
            ASSERT_TRUE(WaitUntil(
                [&] { return QueryWhenReady(address, "SELECT count(*) FROM thermograph_schema") == "1\n"; },
                serverWaitMs));
        }
        Station station("Line6");
        test.refuse(address);
        {
            PlantCatalogue catalogue(address, station.folder.path(), station.Catalogue());
            StatusWatch status(catalogue);
            catalogue.Send(station.run);
            ASSERT_TRUE(WaitUntil([&] { return status.last == test.status; }, serverWaitMs))
                << status.last.toStdString();
        }
        address.user = stationUser;
        UsePassword(stationPassword);
        PlantCatalogue catalogue(address, station.folder.path(), station.Catalogue());
        ASSERT_TRUE(
            WaitUntil([&] { return QueryWhenReady(address, "SELECT count(*) FROM plant_runs") == "1\n"; },
                      serverWaitMs));
    }
}

TEST_F(PlantSenderTest, ANewerSchemaKeepsTheRunWaitingAndIsNotWritten) {
    const PlantAddress address = NewDatabase();
    Station station("Line7");
    {
        PlantCatalogue catalogue(address, station.folder.path(), station.Catalogue());
        ASSERT_TRUE(WaitUntil(
            [&] { return QueryWhenReady(address, "SELECT count(*) FROM thermograph_schema") == "1\n"; },
            serverWaitMs));
    }
    Query(address, "UPDATE thermograph_schema SET version = 99");
    PlantCatalogue catalogue(address, station.folder.path(), station.Catalogue());
    StatusWatch status(catalogue);
    catalogue.Send(station.run);
    const QString expected =
        QString("Plant catalogue: 1 run waiting (newer schema: schema version 99, this program "
                "knows up to %1)")
            .arg(PlantSchemaVersion());
    ASSERT_TRUE(WaitUntil([&] { return status.last == expected; }, serverWaitMs))
        << status.last.toStdString();
    EXPECT_EQ(Query(address, "SELECT count(*) FROM plant_runs"), "0\n");
}
