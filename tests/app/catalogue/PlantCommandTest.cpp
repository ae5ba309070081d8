#include "app/catalogue/CatalogueTestFiles.h"
#include "app/catalogue/PlantCatalogue.h"
#include "app/catalogue/PlantServer.h"
#include "app/cli/ProgramRun.h"
#include "catalogue/RunInfo.h"
#include "support/UniqueFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A program folder of its own: the executable, its settings file and its run archive.
struct ProgramFolder {
    explicit ProgramFolder(const std::string& settings) {
        fs::copy_file(THERMOGRAPH_PATH, executable);
        fs::create_directories(folder / "runs");
        std::ofstream(folder / "thermograph.INI") << settings;
    }
    ~ProgramFolder() { fs::remove_all(folder); }
    Finished Program(const QStringList& arguments) const {
        return RunWithoutDisplay(arguments, QString::fromStdString(executable.string()));
    }
    // A finished run of the station in its run archive, with its information.
    void Record(const std::string& fileName, const std::string& station, double peak) const {
        WriteRunFile(folder / "runs" / fileName, peak);
        RunInfo info;
        info.Station = station;
        info.Board = "SN-" + station;
        WriteRunInfo((folder / "runs" / fileName).string(), info);
    }
    CatalogueSources Sources() const {
        return {(folder / "runs").string(), {}, (folder / "norms").string(), {}};
    }

    fs::path folder = CreateUniqueFolder("plant-command-");
    fs::path executable = folder / "thermograph";
};

std::string Setting(const PlantAddress& address) {
    return "[Catalogue]\nDatabase=" + PlantAddressText(address) + "\n";
}

class PlantCommandTest : public PlantServerTest {};

} // namespace

TEST_F(PlantCommandTest, AThirdStationListsAndTrendsTheRunsOfTwoOthers) {
    const PlantAddress address = NewDatabase();
    const ProgramFolder first(Setting(address)), second(Setting(address)), third(Setting(address));
    first.Record("2026-12-10_09-00-00.Ps", "Line A", 245);
    second.Record("2026-12-11_09-00-00.Ps", "Line B", 251);
    {
        PlantCatalogue a(address, first.Sources()), b(address, second.Sources());
        a.Send("2026-12-10_09-00-00.Ps");
        b.Send("2026-12-11_09-00-00.Ps");
        ASSERT_TRUE(
            WaitUntil([&] { return QueryWhenReady(address, "SELECT count(*) FROM plant_runs") == "2\n"; },
                      serverWaitMs));
    }
    const Finished listing = third.Program({"--runs", "--plant", "--json"});
    ASSERT_EQ(listing.Status, 0) << listing.Err.toStdString();
    const QJsonArray runs = QJsonDocument::fromJson(listing.Out.toUtf8()).object().value("runs").toArray();
    ASSERT_EQ(runs.size(), 2) << listing.Out.toStdString();
    EXPECT_EQ(runs[0].toObject().value("station").toString(), "Line A");
    EXPECT_EQ(runs[1].toObject().value("station").toString(), "Line B");
    EXPECT_EQ(runs[1].toObject().value("start").toString(), "2026-12-11T09:00:00");
    EXPECT_NEAR(runs[1].toObject().value("lines").toArray()[0].toObject().value("peak_c").toDouble(), 251,
                0.5);
    // The local --runs of the sending station says the same of its run.
    const Finished local = first.Program({"--runs", "--json"});
    EXPECT_EQ(QJsonDocument::fromJson(local.Out.toUtf8()).object().value("runs").toArray()[0].toObject(),
              runs[0].toObject());

    const Finished filtered = third.Program({"--runs", "--plant", "--json", "--board", "sn-line b"});
    EXPECT_EQ(QJsonDocument::fromJson(filtered.Out.toUtf8()).object().value("runs").toArray().size(), 1);

    const Finished trend = third.Program({"--trend", "peak_c", "--plant", "--json"});
    ASSERT_EQ(trend.Status, 0) << trend.Err.toStdString();
    const QJsonObject statistics = QJsonDocument::fromJson(trend.Out.toUtf8()).object();
    EXPECT_EQ(statistics.value("n").toInt(), 2);
    EXPECT_NEAR(statistics.value("mean").toDouble(), 248, 0.5);
}

TEST_F(PlantCommandTest, AMalformedOrMissingSettingIsNamed) {
    const struct {
        std::string settings;
        std::string message;
    } cases[] = {
        {"", "--plant needs the plant catalogue's address in "},
        {"[Catalogue]\nDatabase=postgresql://station:secret@127.0.0.1:5432/plant\n",
         "The setting [Catalogue] Database holds a password for the user station; the password belongs in "
         "the "
         "password file (~/.pgpass), never in the settings file"},
        {"[Catalogue]\nDatabase=postgres://station@127.0.0.1:5432/plant\n",
         "The setting [Catalogue] Database=postgres://station@127.0.0.1:5432/plant is not "
         "postgresql://USER@HOST:PORT/DBNAME: it must begin with postgresql://"},
    };
    for (const auto& test : cases) {
        const ProgramFolder folder(test.settings);
        const Finished run = folder.Program({"--runs", "--plant"});
        EXPECT_EQ(run.Status, 1);
        EXPECT_TRUE(run.Err.toStdString().find(test.message) == 0) << run.Err.toStdString();
        EXPECT_EQ(run.Err.indexOf("secret"), -1);
    }
}
