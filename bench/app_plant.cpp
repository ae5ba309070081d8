// The plant catalogue on a PostgreSQL server of the benchmark's own (loopback only). Load: 8 stations send
// 1000 runs each at once, through their outboxes and the real upload; every run must arrive exactly once
// ("runs_per_s" is the throughput). Query: --runs --plant and --trend --plant against 10^5 runs, filtered as
// a user types a board or serial number (the goal: below 100 ms an iteration, as for the station's
// catalogue).
#include "app/catalogue/PlantCatalogue.h"
#include "app/catalogue/PlantDatabase.h"
#include "app/catalogue/PlantQuery.h"
#include "app/catalogue/PlantSchema.h"
#include "catalogue/RunInfo.h"
#include "support/PgServer.h"
#include "support/UniqueFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Eight stations of a thousand runs each make the 8000 rows that the load benchmark waits for and
// checks for.
constexpr int Stations = 8;
constexpr int RunsPerStation = 1000;
constexpr int QueriedRuns = 100000;

// Creates one server role and writes its password into a pgpass file under the server's folder.
// PGPASSFILE then points every later libpq connection of this process at it, so a PlantAddress
// needs no password.
struct PlantBench {
    PlantBench() {
        server.CreateUser("station", "bench");
        WritePgPassFile(server.Folder() / "bench.pgpass", {{server.Port(), "*", "station", "bench"}});
        qputenv("PGPASSFILE", QByteArray::fromStdString((server.Folder() / "bench.pgpass").string()));
    }
    // Each call creates a database owned by the station role and returns the loopback address of
    // it, so each caller starts from an empty database.
    PlantAddress NewDatabase(const std::string& name) {
        server.CreateDatabase(name, "station");
        return {"station", "127.0.0.1", server.Port(), name};
    }
    PgServer server;
};

// The server is started on first use and kept for the rest of the program, so the load and query
// benchmarks share it.
PlantBench& Bench() {
    static PlantBench bench;
    return bench;
}

// A station's runs/ folder with the fixture run under many names, each with its information.
CatalogueSources StationRuns(const fs::path& folder, const std::string& station) {
    // Names come from the run index as day, hour and minute. Run 999 gives day 1, hour 16, minute
    // 39. As the count stays below 1440, every run lands on day 1 and every name differs.
    fs::create_directories(folder);
    for (int run = 0; run < RunsPerStation; ++run) {
        char name[40];
        std::snprintf(name, sizeof name, "2026-12-%02d_%02d-%02d-00.Ps", 1 + run / 60 / 24 % 28,
                      run / 60 % 24, run % 60);
        fs::copy_file(BENCH_DATA_DIR "/ReflowTwoLines.Ps", folder / name);
        RunInfo info;
        info.Station = station;
        info.Board = "SN-" + std::to_string(run);
        WriteRunInfo((folder / name).string(), info);
    }
    return {folder.string(), {}, (folder / "norms").string(), {}};
}

// The rows that have arrived; none while the first station is still creating the tables.
int RowCount(const PlantAddress& address) {
    // The server's Sql throws runtime_error while plant_runs does not yet exist, and the wait loop
    // reads that as no rows yet.
    try {
        return std::stoi(Bench().server.Sql("SELECT count(*) FROM plant_runs", address.database));
    } catch (const std::runtime_error&) {
        return 0;
    }
}

void BM_EightStationsSendAThousandRunsEach(benchmark::State& state) {
    // The station folders and their copied files are made once, outside the timed loop, and
    // removed after the last round.
    const fs::path root = CreateUniqueFolder("bench-plant-");
    std::vector<CatalogueSources> stations;
    for (int station = 0; station < Stations; ++station)
        stations.push_back(StationRuns(root / std::to_string(station), "Station " + std::to_string(station)));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each round gets a new database (load1, load2, …), so rows from an earlier round cannot
        // satisfy the count.
        const PlantAddress address = Bench().NewDatabase("load" + std::to_string(++round));
        // Each station's catalogue.sqlite is deleted so that no station starts from a catalogue
        // left by an earlier round.
        for (const CatalogueSources& station : stations)
            fs::remove(fs::path(station.RunsFolder) / "catalogue.sqlite");
        state.ResumeTiming();
        {
            std::vector<std::unique_ptr<PlantCatalogue>> senders;
            for (const CatalogueSources& station : stations) {
                senders.push_back(std::make_unique<PlantCatalogue>(address, station));
            }
            // The reference into the vector locates the station's own sender: its offset from
            // stations.data() is its index.
            for (const CatalogueSources& station : stations)
                for (const fs::directory_entry& file : fs::directory_iterator(station.RunsFolder))
                    if (file.path().extension() == ".Ps")
                        senders[std::size_t(&station - stations.data())]->Send(
                            QString::fromStdString(file.path().filename().string()));
            // Polls the row count with the event loop turning in slices of up to 50 ms, so the
            // senders' queued work can run. It gives up after 600 s, and the check below then
            // reports the shortfall.
            QElapsedTimer clock;
            clock.start();
            // AllSent comes whenever an outbox empties; the rows tell when all have arrived.
            while (RowCount(address) < Stations * RunsPerStation && clock.elapsed() < 600000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        state.PauseTiming();
        // Both counts must be 8000. A duplicate raises the first count above the second, and a
        // missing run lowers both.
        const std::string counts = Bench().server.Sql(
            "SELECT count(*), count(DISTINCT (station, file_name)) FROM plant_runs", address.database);
        if (counts != "8000|8000\n")
            state.SkipWithError(("not every run arrived exactly once: " + counts).c_str());
        state.ResumeTiming();
    }
    // The rate divides 8000 runs per iteration by the measured time.
    state.counters["runs_per_s"] =
        benchmark::Counter(double(Stations * RunsPerStation), benchmark::Counter::kIsIterationInvariantRate);
    fs::remove_all(root);
}

// 10^5 runs of 8 stations, made on the server.
PlantAddress QueriedDatabase() {
    // The lambda runs once per program, so every query benchmark reads the same 10^5 rows.
    static const PlantAddress address = [] {
        const PlantAddress made = Bench().NewDatabase("query");
        {
            // The block ends the handle before ClosePlantDatabase drops the bench-fill connection,
            // so no handle outlives its connection.
            QSqlDatabase database = OpenPlantDatabase(made, "bench-fill");
            PreparePlantSchema(database);
        }
        ClosePlantDatabase("bench-fill");
        // One INSERT over generate_series builds all rows on the server. Rows cycle over eight
        // stations, and every seventh fails. Each board is SN- followed by 100000 + i*7 mod
        // 900000, so i = 3 gives SN-100021.
        Bench().server.Sql(
            "INSERT INTO plant_runs (station, file_name, start_time, duration_s, profile, operator, board, "
            "verdict, "
            "window_index, run, run_text, lines, board_key, operator_key, profile_key, search_key, run_file) "
            "SELECT 'Station ' || i % 8, 'run ' || i || '.Ps', timestamp '2024-01-01' + i * interval '7 "
            "minutes', "
            "600, 'BGA rework', 'Anna', 'SN-' || (100000 + i * 7 % 900000), "
            "CASE WHEN i % 7 = 0 THEN 'fail' ELSE 'pass' END, i % 97, "
            "json_build_object('file', 'run ' || i || '.Ps', 'station', 'Station ' || i % 8, 'board', "
            "'SN-' || (100000 + i * 7 % 900000), 'lines', json_build_array(json_build_object('peak_c', 240 + "
            "i % 13))), "
            "'line ' || i, jsonb_build_array(jsonb_build_object('peak_c', 240 + i % 13)), "
            "lower('SN-' || (100000 + i * 7 % 900000)), 'anna', 'bga rework', "
            "lower('SN-' || (100000 + i * 7 % 900000)) || chr(31) || 'anna', 'bytes' "
            "FROM generate_series(1, " +
                std::to_string(QueriedRuns) + ") AS i",
            made.database);
        // ANALYZE gives the planner statistics on the new rows before the first timed query.
        Bench().server.Sql("ANALYZE plant_runs", made.database);
        return made;
    }();
    return address;
}

// Each prefix adds a digit, narrowing the matching boards, as typing does. The lower-case entries
// type prefixes in the other case.
const char* const Keystrokes[] = {"SN-1",     "SN-12", "SN-123", "SN-1234",
                                  "SN-12345", "sn-9",  "sn-98",  "sn-987"};

void BM_RunsPlantQuery(benchmark::State& state) {
    const PlantAddress address = QueriedDatabase();
    QSqlDatabase database = OpenPlantDatabase(address, "bench-query");
    std::size_t keystroke = 0;
    double bytes = 0;
    // Each iteration takes the next keystroke, wrapping after the eighth.
    for (auto _ : state) {
        PlantFilter filter;
        filter.Runs.Board = Keystrokes[keystroke++ % std::size(Keystrokes)];
        bytes += double(PlantRunsJson(database, filter).size());
    }
    // The counter reports the average JSON size per iteration.
    state.counters["json_bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
    // Assigning an empty QSqlDatabase drops this handle before its named connection is closed.
    database = QSqlDatabase();
    ClosePlantDatabase("bench-query");
}

void BM_TrendPlantQuery(benchmark::State& state) {
    const PlantAddress address = QueriedDatabase();
    QSqlDatabase database = OpenPlantDatabase(address, "bench-trend");
    double values = 0;
    // Every iteration repeats the same station and date filter, so the time is that of one trend
    // query over a fixed slice.
    for (auto _ : state) {
        PlantFilter filter;
        filter.Runs.Since = "2024-06-01";
        filter.Station = "Station 3";
        values += double(PlantTrendValues(database, filter, "peak_c", 1).size());
    }
    state.counters["values"] = benchmark::Counter(values, benchmark::Counter::kAvgIterations);
    database = QSqlDatabase();
    ClosePlantDatabase("bench-trend");
}

// The Runs page's plant list as a keystroke in its search box reads it: the count, then the first
// page, newest first.
void BM_RunsPagePlantQuery(benchmark::State& state) {
    const PlantAddress address = QueriedDatabase();
    QSqlDatabase database = OpenPlantDatabase(address, "bench-page");
    std::size_t keystroke = 0;
    double rows = 0;
    for (auto _ : state) {
        PlantFilter filter;
        filter.Runs.Search = Keystrokes[keystroke++ % std::size(Keystrokes)];
        // The count and the first 100 rows are read as two queries, sorted by start with the flag
        // set, as one keystroke on the Runs page reads them.
        const int count = PlantRunCount(database, filter);
        rows += double(PlantRunPage(database, filter, CatalogueColumn::Start, true, 0, 100).size());
        benchmark::DoNotOptimize(count);
    }
    state.counters["page_rows"] = benchmark::Counter(rows, benchmark::Counter::kAvgIterations);
    database = QSqlDatabase();
    ClosePlantDatabase("bench-page");
}

} // namespace

// One iteration of the load benchmark takes seconds, hence a single round reported in seconds.
BENCHMARK(BM_EightStationsSendAThousandRunsEach)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_RunsPlantQuery)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TrendPlantQuery)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RunsPagePlantQuery)->Unit(benchmark::kMillisecond)->UseRealTime();
