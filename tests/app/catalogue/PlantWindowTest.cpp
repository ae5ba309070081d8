/*
 * Checks a station window's link to the shared plant catalogue against the suite's real PostgreSQL
 * server. Each test works in its own temporary folder, whose thermograph.INI names the database.
 * The window's stbPlant status label is polled for what it reports, while Query and QueryWhenReady
 * read the plant tables from the administrator's side. Stopping and restarting the server inside a
 * test checks that runs waiting in the local outbox under runs/ are sent once the server answers
 * again.
 */
#include "app/catalogue/PlantDatabase.h"
#include "app/catalogue/PlantOutbox.h"
#include "app/catalogue/PlantQuery.h"
#include "app/catalogue/PlantServer.h"
#include "app/cli/ProgramRun.h"
#include "app/window/Form1.h"
#include "app/window/StatusLine.h"
#include "support/FileBytes.h"
#include "support/MeterSim.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSqlDatabase>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <set>

namespace {

// The empty subclass gives these tests their own suite name while reusing PlantServerTest's
// server, station user and per-test databases.
class PlantWindowTest : public PlantServerTest {};

} // namespace

TEST_F(PlantWindowTest, TheStatusLineShowsTheRunsWaitingAndTheWindowSendsThemWhenTheServerIsBack) {
    PlantAddress address = NewDatabase();
    TempFolder folder;
    folder.Write("thermograph.INI", "[Catalogue]\r\nDatabase=" + PlantAddressText(address) + "\r\n");
    QDir().mkpath(QString::fromStdString(folder.File("runs")));
    // A run left in the outbox by the last session: its files are in runs/.
    QFile::copy(TEST_DATA_DIR "/ReflowTwoLines.Ps",
                QString::fromStdString(folder.File("runs/2026-12-13_10-15-00.Ps")));
    folder.Write("runs/2026-12-13_10-15-00.Ps.info", "[Run]\r\nStation=Line 9\r\n");
    // Queues the run by file name in the outbox file under runs/ before any window exists, so the
    // window starts with exactly one run waiting.
    PlantOutbox(QString::fromStdString(folder.File("runs/catalogue.sqlite")), "window-test")
        .Add("2026-12-13_10-15-00.Ps");
    // With the server stopped before the window opens, the first send must fail, and the label
    // must count the waiting run and give the reason.
    server->StopImmediately();

    const auto form = ShowWindowAnsweringThePort(folder);
    QLabel* plant = Find<QLabel>(*form, "stbPlant");
    ASSERT_TRUE(WaitUntil(
        [&] { return plant->text().startsWith("Plant catalogue: 1 run waiting (server unreachable: "); },
        serverWaitMs))
        << plant->text().toStdString();
    server->Start();
    // An empty label is taken to mean nothing is left waiting; 30 s gives the window time for
    // another attempt after the restart.
    ASSERT_TRUE(WaitUntil([&] { return plant->text().isEmpty(); }, 30000)) << plant->text().toStdString();
    // psql separates columns with | and ends each row with a newline, so this single line means
    // one row for the run.
    EXPECT_EQ(Query(address, "SELECT station, file_name FROM plant_runs"), "Line 9|2026-12-13_10-15-00.Ps\n");
}

// No server is involved: the address lacks its database name, so the label reports the catalogue
// off and quotes the whole setting with the reason.
TEST_F(PlantWindowTest, AMalformedSettingIsNamedInTheStatusLine) {
    TempFolder folder;
    folder.Write("thermograph.INI", "[Catalogue]\r\nDatabase=postgresql://station@db:5432\r\n");
    const auto form = ShowWindowAnsweringThePort(folder);
    EXPECT_EQ(Find<QLabel>(*form, "stbPlant")->text(),
              "Plant catalogue off: The setting [Catalogue] Database=postgresql://station@db:5432 is not "
              "postgresql://USER@HOST:PORT/DBNAME: the database name is missing");
}

namespace {

// A station's window recording a short run with the simulated meter; returns the run file's path.
std::string RecordARun(TForm1& form, const TempFolder& folder) {
    StoreShortProfile(form, "0");
    QTest::mouseClick(Find<QToolButton>(form, "btnRun"), Qt::LeftButton);
    EXPECT_TRUE(WaitForMeter(form));
    // Ticks until the data timer stops, which ends the run, or until the session passes 100 s, so
    // a run that never ends cannot hang the test.
    while (Find<QTimer>(form, "tmrData")->isActive() && form.Session().ElapsedSeconds < 100)
        TickAndWait(form);
    EXPECT_TRUE(WaitForArchive(form));
    // Only the file name of the run the archive last showed is kept, joined to this folder's
    // runs/.
    return folder.File("runs") + "/" +
           std::filesystem::u8path(form.Session().Archive.LastRunShown).filename().u8string();
}

std::unique_ptr<TForm1> StationWindow(const TempFolder& folder, const MeterSim& meter,
                                      const std::string& station, const PlantAddress& address) {
    folder.Write("thermograph.INI", "[Ports]\r\nCOM1=" + meter.Path() + "\r\n[Station]\r\nName=" + station +
                                        "\r\n[Catalogue]\r\nDatabase=" + PlantAddressText(address) + "\r\n");
    auto form = std::make_unique<TForm1>(AppFiles::InFolder(folder.Path(), folder.Path()));
    ModalBoxAnswer unexpected(QMessageBox::Ok, ModalBoxAnswer::Expect::None);
    form->show();
    return form;
}

} // namespace

TEST_F(PlantWindowTest, TwoStationsRecordAndAThirdListsBothRunsByteForByte) {
    const PlantAddress address = NewDatabase();
    std::vector<std::string> runFiles;
    for (const std::string station : {"Line A", "Line B"}) {
        MeterSim meter;
        TempFolder folder;
        const auto form = StationWindow(folder, meter, station, address);
        const std::string runFile = RecordARun(*form, folder);
        ASSERT_TRUE(WaitUntil(
            [&] {
                // QueryWhenReady answers empty while plant_runs cannot be read yet, so the poll
                // keeps waiting instead of failing on a missing table.
                return QueryWhenReady(address, "SELECT count(*) FROM plant_runs WHERE station = '" + station +
                                                   "'") == "1\n";
            },
            serverWaitMs));
        QSqlDatabase database = OpenPlantDatabase(address, "window-test-read");
        EXPECT_EQ(
            PlantRunFileBytes(database, station, std::filesystem::u8path(runFile).filename().u8string()),
            ReadBytes(std::filesystem::u8path(runFile)));
        // The handle is emptied before ClosePlantDatabase, so no copy of the named connection is
        // still alive when it is closed.
        database = QSqlDatabase();
        ClosePlantDatabase("window-test-read");
        runFiles.push_back(runFile);
    }
    TempFolder third;
    // The listing comes from the program itself, run without a display from a folder whose INI
    // names only the database.
    std::filesystem::copy_file(THERMOGRAPH_PATH, third.File("thermograph"));
    third.Write("thermograph.INI", "[Catalogue]\r\nDatabase=" + PlantAddressText(address) + "\r\n");
    const Finished listing =
        RunWithoutDisplay({"--runs", "--plant", "--json"}, QString::fromStdString(third.File("thermograph")));
    ASSERT_EQ(listing.Status, 0) << listing.Err.toStdString();
    const QJsonArray runs = QJsonDocument::fromJson(listing.Out.toUtf8()).object().value("runs").toArray();
    ASSERT_EQ(runs.size(), 2) << listing.Out.toStdString();
    std::set<QString> stations{runs[0].toObject().value("station").toString(),
                               runs[1].toObject().value("station").toString()};
    EXPECT_EQ(stations, (std::set<QString>{"Line A", "Line B"}));
}

TEST_F(PlantWindowTest, ARunRecordedWhileTheServerIsDownEndsNormallyAndArrivesOnceItIsBack) {
    const PlantAddress address = NewDatabase();
    MeterSim meter;
    TempFolder folder;
    const auto form = StationWindow(folder, meter, "Line C", address);
    // Here the server stops after the window has opened, so the whole recording runs while the
    // catalogue is unreachable.
    server->StopImmediately();
    const std::string runFile = RecordARun(*form, folder);
    EXPECT_FALSE(Find<QTimer>(*form, "tmrData")->isActive());
    EXPECT_FALSE(ReadBytes(std::filesystem::u8path(runFile)).empty());
    QLabel* plant = Find<QLabel>(*form, "stbPlant");
    ASSERT_TRUE(WaitUntil(
        [&] { return plant->text().startsWith("Plant catalogue: 1 run waiting (server unreachable: "); },
        serverWaitMs))
        << plant->text().toStdString();
    server->Start();
    ASSERT_TRUE(WaitUntil([&] { return plant->text().isEmpty(); }, 70000)) << plant->text().toStdString();
    // count and min(station) together show that there is a single row and that it belongs to Line
    // C.
    EXPECT_EQ(Query(address, "SELECT count(*), min(station) FROM plant_runs"), "1|Line C\n");
}
