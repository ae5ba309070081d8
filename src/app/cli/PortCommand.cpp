/*
 * Runs the two console modes that work on serial ports: listing them, and probing them for a
 * meter. RunPortCommand acts only when argv[1] names a mode. It parses the remaining arguments
 * into a Request, and only after that succeeds does it create a QCoreApplication and dispatch to
 * ListPorts or FindMeter. Both modes print either tab-separated lines or one compact JSON object
 * whose "ports" array holds an object per port, and FindMeter's exit code tells whether any probe
 * found a meter.
 */
#include "app/cli/PortCommand.h"

#include "app/meter/SerialPortList.h"
#include "app/window/AppFiles.h"
#include "meter/MeterProbe.h"
#include "meter/PortMap.h"
#include "meter/PortNames.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <iostream>
#include <vector>

namespace {

// Exit codes besides 0: ExitNoMeter when --find-meter found no meter, ExitUsage when the arguments
// do not fit the mode.
constexpr int ExitNoMeter = 1;
constexpr int ExitUsage = 2;

const char Usage[] = "usage: thermograph --list-ports [--json]\n"
                     "       thermograph --find-meter [--json] [DEVICE...]\n";

struct Request {
    bool findMeter = false;
    bool json = false;
    std::vector<std::string> devices;
};

// Expects arguments[0] to be the mode option. For example "--find-meter --json COM3 /dev/ttyUSB0"
// gives json true and devices COM3 and /dev/ttyUSB0, while "--list-ports COM3" and a repeated
// "--json" are both rejected.
std::optional<Request> ParseRequest(const std::vector<std::string>& arguments) {
    Request request;
    request.findMeter = arguments[0] == "--find-meter";
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--json" && !request.json) {
            request.json = true;
        } else if (arguments[i].rfind("--", 0) == 0 || !request.findMeter) {
            // Any other option, or any plain argument to --list-ports, prints the usage to stderr
            // and fails.
            std::cerr << "thermograph: " << arguments[0] << " does not take " << arguments[i] << "\n"
                      << Usage;
            return std::nullopt;
        } else {
            request.devices.push_back(arguments[i]);
        }
    }
    return request;
}

QString Json(const std::string& text) {
    return QString::fromStdString(text);
}

// Prints {"ports":[...]} on a single line, followed by a line end.
void PrintJson(const QJsonArray& ports) {
    std::cout << QJsonDocument(QJsonObject{{QStringLiteral("ports"), ports}})
                     .toJson(QJsonDocument::Compact)
                     .toStdString()
              << "\n";
}

// Returns 0 even when the machine has no ports: JSON mode then prints an empty array and text mode
// prints nothing.
int ListPorts(const Request& request) {
    const std::vector<ListedPort> ports = ListSerialPorts();
    if (request.json) {
        QJsonArray entries;
        for (const ListedPort& port : ports)
            entries.append(QJsonObject{{QStringLiteral("device"), Json(port.Device)},
                                       {QStringLiteral("system_name"), Json(port.SystemName)},
                                       {QStringLiteral("description"), Json(port.Description)},
                                       {QStringLiteral("manufacturer"), Json(port.Manufacturer)},
                                       {QStringLiteral("serial_number"), Json(port.SerialNumber)},
                                       {QStringLiteral("vid_pid"), Json(port.VidPid)}});
        PrintJson(entries);
        return 0;
    }
    // Text mode: one line per port, with six tab-separated fields in the same order as the JSON
    // keys.
    for (const ListedPort& port : ports)
        std::cout << port.Device << "\t" << port.SystemName << "\t" << port.Description << "\t"
                  << port.Manufacturer << "\t" << port.SerialNumber << "\t" << port.VidPid << "\n";
    return 0;
}

int FindMeter(const Request& request) {
    const auto portMap = ReadPortMap(AppFiles::ForThisExecutable().SettingsFile);
    std::vector<std::string> devices;
    // A COM<n> name opens what the program would open for it.
    for (const std::string& device : request.devices)
        devices.push_back(ResolvePortDevice(device, portMap));
    // Only when no DEVICE was given: the devices of the listed serial ports, passed through
    // DevicesToProbe together with the port map.
    if (devices.empty())
        devices = DevicesToProbe(DevicesOf(ListSerialPorts()), portMap);
    const std::vector<ProbeOutcome> outcomes = ProbeDevices(devices, "");
    if (request.json) {
        QJsonArray entries;
        for (const ProbeOutcome& outcome : outcomes)
            entries.append(
                QJsonObject{{QStringLiteral("device"), Json(outcome.Device)},
                            {QStringLiteral("result"), QString::fromLatin1(ProbeResultName(outcome.Result))},
                            {QStringLiteral("reason"), Json(outcome.Reason)}});
        PrintJson(entries);
    } else {
        // The reason column is left out when empty, so such a line has two fields.
        for (const ProbeOutcome& outcome : outcomes)
            std::cout << outcome.Device << "\t" << ProbeResultName(outcome.Result)
                      << (outcome.Reason.empty() ? "" : "\t" + outcome.Reason) << "\n";
    }
    // Success needs at least one Meter outcome; an empty outcome list also ends in ExitNoMeter.
    const bool found = std::any_of(outcomes.begin(), outcomes.end(), [](const ProbeOutcome& outcome) {
        return outcome.Result == ProbeResult::Meter;
    });
    return found ? 0 : ExitNoMeter;
}

} // namespace

std::string PortUsage() {
    return Usage;
}

// Returns no value, and builds nothing, when there is no argument or argv[1] is neither mode
// option. argc is taken by reference because QCoreApplication keeps a reference to it.
std::optional<int> RunPortCommand(int& argc, char* argv[]) {
    if (argc < 2)
        return std::nullopt;
    const std::string option = argv[1];
    if (option != "--list-ports" && option != "--find-meter")
        return std::nullopt;
    // Arguments are parsed before any Qt application exists, so a usage error returns ExitUsage
    // without starting Qt.
    const auto request = ParseRequest(std::vector<std::string>(argv + 1, argv + argc));
    if (!request)
        return ExitUsage;
    // A core application only: it finds the settings file beside the executable and needs no display.
    QCoreApplication application(argc, argv);
    return request->findMeter ? FindMeter(*request) : ListPorts(*request);
}
