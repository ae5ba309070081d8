#include "app/catalogue/PlantOutbox.h"
#include "app/catalogue/PlantServer.h"
#include "app/window/Form1.h"
#include "app/window/StatusLine.h"

#include <QDir>
#include <QFile>
#include <QLabel>

namespace {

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
    PlantOutbox(QString::fromStdString(folder.File("runs/catalogue.sqlite")), "window-test")
        .Add("2026-12-13_10-15-00.Ps");
    server->StopImmediately();

    const auto form = ShowWindowAnsweringThePort(folder);
    QLabel* plant = Find<QLabel>(*form, "stbPlant");
    ASSERT_TRUE(WaitUntil(
        [&] { return plant->text().startsWith("Plant catalogue: 1 run waiting (server unreachable: "); },
        serverWaitMs))
        << plant->text().toStdString();
    server->Start();
    ASSERT_TRUE(WaitUntil([&] { return plant->text().isEmpty(); }, 30000)) << plant->text().toStdString();
    EXPECT_EQ(Query(address, "SELECT station, file_name FROM plant_runs"), "Line 9|2026-12-13_10-15-00.Ps\n");
}

TEST_F(PlantWindowTest, AMalformedSettingIsNamedInTheStatusLine) {
    TempFolder folder;
    folder.Write("thermograph.INI", "[Catalogue]\r\nDatabase=postgresql://station@db:5432\r\n");
    const auto form = ShowWindowAnsweringThePort(folder);
    EXPECT_EQ(Find<QLabel>(*form, "stbPlant")->text(),
              "Plant catalogue off: The setting [Catalogue] Database=postgresql://station@db:5432 is not "
              "postgresql://USER@HOST:PORT/DBNAME: the database name is missing");
}
