/*
 * Tests the meter probe against simulated meters and pseudo-terminals. ProbeDevices and
 * ProbeDevice classify each path as a meter, a silent line, another device or an error with a
 * reason, and DevicesToProbe builds the list of paths to probe. Each test starts its own
 * simulators or terminal pairs and checks the outcomes and reasons against them, using the
 * simulator's frame log to see what was sent. The busy-port tests hold the line open through a
 * TCommPort in this process, and in one case also through a forked child named in a lock file. The
 * permission test runs the probe as an unprivileged user through RunAsNobody.
 */
#include "meter/MeterProbe.h"

#include "meter/CommPort.h"
#include "meter/MeterFrames.h"
#include "support/AsNobody.h"
#include "support/MeterSim.h"
#include "support/PtyPair.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// As the simulator logs a frame: uppercase hex bytes separated by blanks.
std::string HexOf(const MeterFrames::Frame& frame) {
    // Each byte becomes two uppercase hex digits via %02X, with a blank before every byte but the
    // first, so {0x04, 0x30} gives "04 30" and an empty frame gives an empty string.
    std::string text;
    // Room for two digits plus the null that snprintf writes.
    char byte[4];
    for (const std::uint8_t value : frame) {
        std::snprintf(byte, sizeof byte, "%02X", value);
        text += (text.empty() ? "" : " ") + std::string(byte);
    }
    return text;
}

// One expected outcome, matched by position with the devices list.
struct Expected {
    ProbeResult result;
    std::string reason;
};

void ExpectOutcomes(const std::vector<ProbeOutcome>& outcomes, const std::vector<std::string>& devices,
                    const std::vector<Expected>& expected) {
    // Asserting the sizes first keeps the indexed loop inside outcomes; devices is indexed with
    // the same i, so it must be at least as long as expected.
    ASSERT_EQ(outcomes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(devices[i]);
        EXPECT_EQ(outcomes[i].Device, devices[i]);
        // Compared by name so that a failure prints readable result names.
        EXPECT_STREQ(ProbeResultName(outcomes[i].Result), ProbeResultName(expected[i].result));
        EXPECT_EQ(outcomes[i].Reason, expected[i].reason);
    }
}

// Two meters among a silent line, a noisy one and a path that does not exist: each is told apart,
// and the outcomes come in the order asked.
TEST(MeterProbeTest, TellsMetersFromSilentNoisyAndMissingPorts) {
    MeterSim first;
    MeterSim silent({"--silent"});
    MeterSim garbage({"--garbage"});
    MeterSim second;
    // The test never creates this path under the temp folder, so opening it is expected to fail
    // with ENOENT.
    const std::string missing = (fs::temp_directory_path() / "no-such-meter-port").string();
    const std::vector<std::string> devices{first.Path(), silent.Path(), garbage.Path(), missing,
                                           second.Path()};

    // No device path matches the empty second argument, so nothing is set aside as the recordings
    // port.
    const std::vector<ProbeOutcome> outcomes = ProbeDevices(devices, "");

    ASSERT_EQ(outcomes.size(), devices.size());
    // Only the fixed part of the garbage reason is checked, because the rest depends on the bytes
    // received; the full text is then reused as the expectation.
    const std::string garbageReason = outcomes[2].Reason;
    EXPECT_NE(garbageReason.find("bytes that are not the meter's reply"), std::string::npos) << garbageReason;
    ExpectOutcomes(outcomes, devices,
                   {{ProbeResult::Meter, ""},
                    {ProbeResult::Silent, "no answer to the meter's temperature poll"},
                    {ProbeResult::Other, garbageReason},
                    {ProbeResult::Error, std::strerror(ENOENT)},
                    {ProbeResult::Meter, ""}});
}

// The probe sends the read-only temperature poll, at the meter's line settings, and lets go of
// the port: the meter can be probed again at once.
TEST(MeterProbeTest, SendsOnlyTheTemperaturePollAndReleasesThePort) {
    MeterSim meter;
    // Counted first because the simulator may already have logged frames; the probe must add
    // exactly one.
    const std::size_t before = meter.LoggedFrames().size();
    EXPECT_EQ(ProbeDevice(meter.Path()).Result, ProbeResult::Meter);
    // Logging may trail the probe's return, so the test waits for the frame.
    ASSERT_TRUE(meter.WaitForFrames(before + 1));
    const std::vector<std::string> frames = meter.LoggedFrames();
    EXPECT_EQ(frames.size(), before + 1);
    // The single frame must equal MeterFrames' poll for identifier PV, so the probe sent no select
    // that could change the meter.
    EXPECT_EQ(frames.back(), HexOf(MeterFrames::BuildPollFrame(MeterAddress, 'P', 'V')));
    // A second successful probe shows the first released the port; a port still held is reported
    // as an error.
    EXPECT_EQ(ProbeDevice(meter.Path()).Result, ProbeResult::Meter);
}

TEST(MeterProbeTest, TheRecordingsPortIsNeverOpened) {
    MeterSim meter;
    MeterSim other;
    const std::size_t before = meter.LoggedFrames().size();
    const std::vector<std::string> devices{meter.Path(), other.Path()};

    // The meter's own path is passed as the recordings port, so it is reported in use while the
    // other device is still probed.
    ExpectOutcomes(ProbeDevices(devices, meter.Path()), devices,
                   {{ProbeResult::Error, "in use by Thermograph, not probed"}, {ProbeResult::Meter, ""}});
    // No new frame in the meter's log shows that the port was never opened.
    EXPECT_EQ(meter.LoggedFrames().size(), before);
}

TEST(MeterProbeTest, ABusyPortNamesTheProgramThatHoldsIt) {
    PtyPair line;
    TCommPort holder;
    holder.SetPortName(line.SlavePath());
    // This process holds the port open, so the probe's open fails with EBUSY and the reason must
    // name the holder.
    holder.Open();
    // The kernel's name for this process, the form in which the probe's reason names it.
    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);

    const ProbeOutcome outcome = ProbeDevice(line.SlavePath());

    EXPECT_EQ(outcome.Result, ProbeResult::Error);
    EXPECT_EQ(outcome.Reason, std::string(std::strerror(EBUSY)) + ": held by " + name + " (process " +
                                  std::to_string(getpid()) + ")");
}

// A terminal program that keeps a lock file (and no file open that this user may see) is named
// from its lock file.
TEST(MeterProbeTest, ABusyPortNamesTheProgramOfItsLockFile) {
    const fs::path lockFolder = "/run/lock";
    if (access(lockFolder.c_str(), W_OK) != 0)
        GTEST_SKIP() << "the lock folder is not writable here";
    PtyPair line;
    TCommPort holder;
    holder.SetPortName(line.SlavePath());
    holder.Open();
    // A program of its own, which does not inherit the port (it is opened close-on-exec).
    const pid_t locker = fork();
    ASSERT_GE(locker, 0);
    if (locker == 0) {
        // execlp replaces the child with sleep; _exit(127) runs only if exec fails, and it skips
        // the parent's exit handlers and stdio buffers.
        execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Before exec the child's comm still shows the test's name, so the lock file is written only
    // once it reads sleep.
    ASSERT_TRUE(WaitUntil(
        [&] {
            std::ifstream comm("/proc/" + std::to_string(locker) + "/comm");
            std::string name;
            return std::getline(comm, name) && name == "sleep";
        },
        std::chrono::seconds(5)));
    // Lock file named LCK.. plus the device's file name, holding the child's pid after blanks.
    const fs::path lock = lockFolder / ("LCK.." + fs::path(line.SlavePath()).filename().string());
    std::ofstream(lock) << "      " << locker << "\n";

    const ProbeOutcome outcome = ProbeDevice(line.SlavePath());
    // The lock is removed and the child killed and reaped before any expectation, so they are
    // cleaned up whatever the outcome.
    fs::remove(lock);
    kill(locker, SIGKILL);
    waitpid(locker, nullptr, 0);

    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    const std::string self = name + " (process " + std::to_string(getpid()) + ")";
    const std::string other = "sleep (process " + std::to_string(locker) + ")";
    EXPECT_EQ(outcome.Reason, std::string(std::strerror(EBUSY)) + ": held by " +
                                  (getpid() < locker ? self + ", " + other : other + ", " + self));
}

// A user outside the device's group is told which group to join, as the operator must.
TEST(MeterProbeTest, PermissionDeniedNamesTheDeviceAndTheGroupToJoin) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give the device to another group and drop the rights";
    const group* dialout = getgrnam("dialout");
    ASSERT_NE(dialout, nullptr);
    PtyPair line;
    const std::string device = line.SlavePath();
    // The device goes to the group with mode 0660, so a user outside that group is refused with
    // EACCES.
    ASSERT_EQ(chown(device.c_str(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(chmod(device.c_str(), 0660), 0);
    const std::string expected = std::string(std::strerror(EACCES)) + " on " + device +
                                 ": add your user to the group dialout (sudo usermod -aG dialout $USER) "
                                 "and log in again";
    // The check inside RunAsNobody returns one of these codes, and the code is compared outside.
    enum { Hinted = 1, Otherwise = 2 };
    EXPECT_EQ(RunAsNobody([&] {
                  const ProbeOutcome outcome = ProbeDevice(device);
                  return outcome.Result == ProbeResult::Error && outcome.Reason == expected ? Hinted
                                                                                            : Otherwise;
              }),
              Hinted);
}

// The listed ports come first; [Ports] adds only devices not listed yet, links followed.
TEST(MeterProbeTest, DevicesToProbeAreTheListedOnesThenThePortMapsEachOnce) {
    const fs::path folder = CreateUniqueFolder("probe-list-");
    const std::string adapter = (folder / "ttyUSB0").string();
    const std::string link = (folder / "usb-FTDI-if00-port0").string();
    // A plain file stands in for the adapter, and a relative symlink to it lets the probe follow
    // the link to the adapter.
    std::ofstream{adapter};
    fs::create_symlink("ttyUSB0", link);

    // The listed paths come first. COM1's adapter is the listed link's target and is dropped,
    // COM2's empty path and COM3's already listed path are skipped, and COM4's new path is
    // appended.
    EXPECT_EQ(
        DevicesToProbe({"/dev/ttyS0", link},
                       {{"COM1", adapter}, {"COM2", ""}, {"COM3", "/dev/ttyS0"}, {"COM4", "/dev/ttyUSB7"}}),
        (std::vector<std::string>{"/dev/ttyS0", link, "/dev/ttyUSB7"}));
    // With nothing listed, the port map alone supplies the devices.
    EXPECT_EQ(DevicesToProbe({}, {{"COM1", adapter}}), std::vector<std::string>{adapter});
    fs::remove_all(folder);
}

} // namespace
