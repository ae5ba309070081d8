/*
 * Runs the program's --find-meter and --list-ports modes as a child process against meter
 * simulators and reads back what they print. Each run's output becomes a list of Port records,
 * from JSON through PortsOfJson or from tab-separated lines through PortsOfText, so the same
 * checks serve both forms. The tests pin the exit status of each outcome: 0 when a meter answered,
 * 1 when none did, and 2 with the usage line on standard error when the arguments do not fit.
 */
#include "app/cli/ProgramRun.h"

#include "support/MeterSim.h"
#include "support/UniqueFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// One probed device as printed: its path, the result word, and a reason that stays empty when none
// is given.
struct Port {
    std::string device;
    std::string result;
    std::string reason;
};

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Reads the "ports" array of the JSON output; a parse error is reported, and the resulting null
// document gives an empty list, so the caller's size check fails as well.
std::vector<Port> PortsOfJson(const QString& out) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(out.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << out.toStdString();
    std::vector<Port> ports;
    for (const QJsonValue& entry : document.object().value(QStringLiteral("ports")).toArray()) {
        const QJsonObject port = entry.toObject();
        ports.push_back({port.value(QStringLiteral("device")).toString().toStdString(),
                         port.value(QStringLiteral("result")).toString().toStdString(),
                         port.value(QStringLiteral("reason")).toString().toStdString()});
    }
    return ports;
}

// Each non-empty line is device, tab, result, with an optional tab and reason; a two-field line
// gets an empty reason because QStringList::value returns an empty string past the end.
std::vector<Port> PortsOfText(const QString& out) {
    std::vector<Port> ports;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        EXPECT_TRUE(fields.size() == 2 || fields.size() == 3) << line.toStdString();
        ports.push_back(
            {fields.value(0).toStdString(), fields.value(1).toStdString(), fields.value(2).toStdString()});
    }
    return ports;
}

// Two meters among a silent line, a noisy one and a missing path, in text and in JSON.
TEST(PortCommandTest, FindMeterWithPathsFindsExactlyTheMeters) {
    MeterSim first;
    MeterSim silent({"--silent"});
    MeterSim garbage({"--garbage"});
    MeterSim second;
    // A path under the temporary folder that is never created, so opening it fails with ENOENT.
    const std::string missing = (fs::temp_directory_path() / "no-such-meter-port").string();
    const std::vector<std::string> devices{first.Path(), silent.Path(), garbage.Path(), missing,
                                           second.Path()};
    // Expected results position by position: the silent simulator gives "silent", the noisy one
    // "other", the missing path "error".
    const std::vector<std::string> results{"meter", "silent", "other", "error", "meter"};
    QStringList arguments{QStringLiteral("--find-meter")};
    for (const std::string& device : devices)
        arguments << Q(device);

    // The same device list is run once as text and once with --json, and both must list the
    // devices in the order given.
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "json" : "text");
        const Finished run =
            RunWithoutDisplay(json ? QStringList{arguments} << QStringLiteral("--json") : arguments);
        EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Err, QString());
        const std::vector<Port> ports = json ? PortsOfJson(run.Out) : PortsOfText(run.Out);
        ASSERT_EQ(ports.size(), devices.size()) << run.Out.toStdString();
        for (std::size_t i = 0; i < devices.size(); ++i) {
            EXPECT_EQ(ports[i].device, devices[i]);
            EXPECT_EQ(ports[i].result, results[i]) << devices[i];
            // Only a meter comes without a reason; every other result must carry one.
            EXPECT_EQ(ports[i].reason.empty(), results[i] == "meter") << ports[i].reason;
        }
        // Index 3 is the missing path, whose reason must be the system's own text for ENOENT.
        EXPECT_EQ(ports[3].reason, std::strerror(ENOENT));
    }
}

TEST(PortCommandTest, NoMeterAnsweringExitsWithOne) {
    MeterSim silent({"--silent"});
    const Finished run = RunWithoutDisplay({QStringLiteral("--find-meter"), Q(silent.Path())});
    EXPECT_EQ(run.Status, 1) << run.Err.toStdString();
    // Even when no meter answers, the probed device is still listed.
    EXPECT_EQ(PortsOfText(run.Out).size(), 1u);
}

TEST(PortCommandTest, ArgumentsThatDoNotFitExitWithTwo) {
    // Each list is rejected: an unknown option, a device after --list-ports, and --json given
    // twice; the usage line goes to standard error and nothing to standard output.
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--find-meter"), QStringLiteral("--bogus")},
          QStringList{QStringLiteral("--list-ports"), QStringLiteral("/dev/ttyS0")},
          QStringList{QStringLiteral("--list-ports"), QStringLiteral("--json"), QStringLiteral("--json")}}) {
        const Finished run = RunWithoutDisplay(arguments);
        EXPECT_EQ(run.Status, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("thermograph --find-meter [--json] [DEVICE...]")))
            << run.Err.toStdString();
        EXPECT_EQ(run.Out, QString());
    }
}

// Without DEVICEs the search also probes what [Ports] names; the listed ports of the machine
// come along in the same form.
TEST(PortCommandTest, WithoutDevicesTheSettingsFilesPortsAreProbed) {
    MeterSim meter;
    // The copied executable reads thermograph.INI from its own folder, so this settings file can
    // name the simulator as COM1 without touching the settings of the built program.
    const fs::path folder = CreateUniqueFolder("find-meter-");
    const fs::path executable = folder / "thermograph";
    fs::copy_file(THERMOGRAPH_PATH, executable);
    // The settings file is written with CRLF line endings.
    std::ofstream(folder / "thermograph.INI") << "[Ports]\r\nCOM1=" << meter.Path() << "\r\n";

    const Finished run =
        RunWithoutDisplay({QStringLiteral("--find-meter"), QStringLiteral("--json")}, Q(executable.string()));
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    const std::vector<Port> ports = PortsOfJson(run.Out);
    // The machine's own ports are probed as well, so only the simulator's entry is looked up
    // instead of checking the whole list.
    const auto found = std::find_if(ports.begin(), ports.end(),
                                    [&](const Port& port) { return port.device == meter.Path(); });
    ASSERT_NE(found, ports.end()) << run.Out.toStdString();
    EXPECT_EQ(found->result, "meter");

    // What --list-ports reports depends on the machine, so only the JSON shape is checked.
    const Finished listed = RunWithoutDisplay({QStringLiteral("--list-ports"), QStringLiteral("--json")});
    EXPECT_EQ(listed.Status, 0) << listed.Err.toStdString();
    EXPECT_TRUE(
        QJsonDocument::fromJson(listed.Out.toUtf8()).object().value(QStringLiteral("ports")).isArray())
        << listed.Out.toStdString();
    fs::remove_all(folder);
}

} // namespace
