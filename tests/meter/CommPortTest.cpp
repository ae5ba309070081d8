#include "meter/CommPort.h"
#include "support/PtyPair.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The error number that action raises, or 0 when it raises nothing.
int CommErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ECommError& error) {
        return error.ErrorNumber;
    }
    return 0;
}

std::size_t OpenDescriptorCount() {
    const auto entries = std::filesystem::directory_iterator("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

long long MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// termios requests on a pseudo-terminal's master act on its slave, so the line state the
// port applied can be read back without a second opener.
termios LineStateOf(const PtyPair& pty) {
    termios state{};
    EXPECT_EQ(tcgetattr(pty.MasterFd(), &state), 0) << std::strerror(errno);
    return state;
}

class SerialPortTest : public ::testing::Test {
protected:
    // The meter's line: 9600 baud, 7 data bits, even parity, one stop bit.
    void OpenMeterLine() {
        port.SetPortName(pty.SlavePath());
        port.SetBaud(9600);
        port.SetParityMode(2);
        port.SetDataBits(7);
        port.SetStopBitsMode(0);
        port.Open();
    }

    void WaitForInput(std::uint32_t count) {
        ASSERT_TRUE(WaitUntil([&] { return port.InputCount() >= count; }, 2s))
            << "only " << port.InputCount() << " of " << count << " bytes arrived";
    }

    PtyPair pty;
    TCommPort port;
};

TEST(SerialPortDefaults, NewPortIsClosedWithTheDefaultLine) {
    const TCommPort port;
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.PortName(), "COM1");
    EXPECT_EQ(port.Baud(), 4800u);
    EXPECT_EQ(port.DataBits(), 7);
    EXPECT_EQ(port.ParityMode(), 0);
    EXPECT_EQ(port.StopBitsMode(), 0);
}

TEST_F(SerialPortTest, OpenAndCloseAreIdempotentAndDestructionReleasesThePort) {
    OpenMeterLine();
    port.Open(); // already open: nothing happens, in particular no second opening
    EXPECT_TRUE(port.IsOpen());
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    port.Close();
    EXPECT_FALSE(port.IsOpen());

    {
        TCommPort other;
        other.SetPortName(pty.SlavePath());
        other.Open();
        EXPECT_TRUE(other.IsOpen());
    }
    port.Open();
    EXPECT_TRUE(port.IsOpen());
}

TEST_F(SerialPortTest, SecondOpenerInThisProcessGetsError8UntilThePortIsClosed) {
    OpenMeterLine();
    TCommPort second;
    second.SetPortName(pty.SlavePath());
    try {
        second.Open();
        FAIL() << "a second opening of an open port succeeded";
    } catch (const ECommError& error) {
        EXPECT_EQ(error.ErrorNumber, 8);
        EXPECT_EQ(error.SystemErrorCode, static_cast<std::uint32_t>(EBUSY));
        EXPECT_NE(error.Text().find(std::strerror(EBUSY)), std::string::npos) << error.Text();
    }
    EXPECT_FALSE(second.IsOpen());

    port.Close();
    second.Open();
    EXPECT_TRUE(second.IsOpen());
}

TEST_F(SerialPortTest, OpenerInAnotherProcessGetsError8) {
    OpenMeterLine();
    const pid_t child = fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
        TCommPort other;
        other.SetPortName(pty.SlavePath());
        const int number = CommErrorOf([&] { other.Open(); });
        _exit(number);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 8);
}

TEST(SerialPortOpen, MissingDeviceRaises8AndKeepsNameAndSettings) {
    TCommPort port;
    port.SetPortName("/nonexistent-folder/ttyMeter");
    port.SetBaud(9600);
    try {
        port.Open();
        FAIL() << "opening a missing device succeeded";
    } catch (const ECommError& error) {
        EXPECT_EQ(error.ErrorNumber, 8);
        EXPECT_EQ(error.SystemErrorCode, static_cast<std::uint32_t>(ENOENT));
        EXPECT_NE(error.Text().find("error 8"), std::string::npos) << error.Text();
        EXPECT_NE(error.Text().find(std::strerror(ENOENT)), std::string::npos) << error.Text();
    }
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.PortName(), "/nonexistent-folder/ttyMeter");
    EXPECT_EQ(port.Baud(), 9600u);
}

TEST(SerialPortOpen, NonTerminalRaises14AndClosesWhatItOpened) {
    TCommPort port;
    port.SetPortName("/dev/null");
    const std::size_t descriptorsBefore = OpenDescriptorCount();
    EXPECT_EQ(CommErrorOf([&] { port.Open(); }), 14);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
    // Nothing left holding the device: a second try fails the same way, not as "in use".
    EXPECT_EQ(CommErrorOf([&] { port.Open(); }), 14);
}

TEST_F(SerialPortTest, RefusedLineSettingsAtOpenRaise15AndClose) {
    port.SetPortName(pty.SlavePath());
    port.SetBaud(12345); // stored only: the port is closed
    EXPECT_EQ(port.Baud(), 12345u);
    const std::size_t descriptorsBefore = OpenDescriptorCount();
    EXPECT_EQ(CommErrorOf([&] { port.Open(); }), 15);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);

    port.SetBaud(9600);
    port.Open();
    EXPECT_TRUE(port.IsOpen());
}

TEST_F(SerialPortTest, ComNameOpensTheDeviceTheMapGives) {
    port.SetPortName("COM7");
    port.SetDeviceMap({{"com7", pty.SlavePath()}});
    port.Open();
    port.WriteText("\r");
    EXPECT_EQ(pty.ReadFromMaster(1, 1s), "\r");
}

TEST_F(SerialPortTest, SetPortNameWhileOpenRaises6AndKeepsTheName) {
    OpenMeterLine();
    EXPECT_EQ(CommErrorOf([&] { port.SetPortName("COM2"); }), 6);
    EXPECT_EQ(port.PortName(), pty.SlavePath());
    EXPECT_TRUE(port.IsOpen());
}

TEST(SerialPortClosed, EveryTransferRaises7) {
    TCommPort port;
    char buffer[8] = {};
    const std::vector<std::pair<const char*, std::function<void()>>> transfers = {
        {"WriteData", [&] { port.WriteData(buffer, 4); }},
        {"WriteData of nothing", [&] { port.WriteData(buffer, 0); }},
        {"WriteText", [&] { port.WriteText("\r"); }},
        {"ReadData", [&] { port.ReadData(buffer, sizeof buffer); }},
        {"InputCount", [&] { port.InputCount(); }},
    };
    for (const auto& [name, transfer] : transfers) {
        SCOPED_TRACE(name);
        try {
            transfer();
            ADD_FAILURE() << "no error on a closed port";
        } catch (const ECommError& error) {
            EXPECT_EQ(error.ErrorNumber, 7);
            EXPECT_NE(error.Text().find("not open"), std::string::npos) << error.Text();
        }
    }
}

TEST_F(SerialPortTest, EmptyWritesSendNothing) {
    OpenMeterLine();
    const char bytes[] = "ABC";
    port.WriteData(bytes, 0);
    port.WriteData(nullptr, 3);
    port.WriteData(bytes, -3);
    port.WriteText("");
    port.WriteText("\r");
    // The carriage return is the first and only byte on the line.
    EXPECT_EQ(pty.ReadFromMaster(2, 200ms), "\r");
}

TEST_F(SerialPortTest, ShortReadStoresAZeroByteAfterTheData) {
    OpenMeterLine();
    pty.WriteToMaster("ABCD");
    WaitForInput(4);
    unsigned char buffer[12];
    std::memset(buffer, 0xAA, sizeof buffer);
    EXPECT_EQ(port.ReadData(buffer, 10), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "ABCD");
    EXPECT_EQ(buffer[4], 0);
    EXPECT_EQ(buffer[5], 0xAA);
}

TEST_F(SerialPortTest, FullReadAddsNothingAfterTheBuffer) {
    OpenMeterLine();
    pty.WriteToMaster("0123456789");
    WaitForInput(10);
    unsigned char buffer[11];
    std::memset(buffer, 0xAA, sizeof buffer);
    EXPECT_EQ(port.ReadData(buffer, 10), 10u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 10), "0123456789");
    EXPECT_EQ(buffer[10], 0xAA);
}

TEST_F(SerialPortTest, InputCountCountsWaitingBytes) {
    OpenMeterLine();
    EXPECT_EQ(port.InputCount(), 0u);
    pty.WriteToMaster("1234567");
    WaitForInput(7);
    EXPECT_EQ(port.InputCount(), 7u);
    char buffer[3];
    EXPECT_EQ(port.ReadData(buffer, 3), 3u);
    EXPECT_EQ(port.InputCount(), 4u);
}

TEST_F(SerialPortTest, ReadWithNothingComingEndsAfterTheTotalTimeout) {
    OpenMeterLine();
    char buffer[200];
    const auto start = Clock::now();
    EXPECT_EQ(port.ReadData(buffer, sizeof buffer), 0u);
    const auto elapsed = MillisecondsSince(start);
    // 40 ms plus 1 ms per requested byte.
    EXPECT_GE(elapsed, 235);
    EXPECT_LT(elapsed, 2000);
    EXPECT_EQ(buffer[0], 0);
}

TEST_F(SerialPortTest, ReadOfWaitingBytesReturnsAtOnce) {
    OpenMeterLine();
    pty.WriteToMaster(std::string(200, 'x'));
    WaitForInput(200);
    char buffer[200];
    const auto start = Clock::now();
    EXPECT_EQ(port.ReadData(buffer, sizeof buffer), 200u);
    EXPECT_LT(MillisecondsSince(start), 120); // far below the 240 ms total time-out
}

TEST_F(SerialPortTest, ReadEndsWhenTheLineFallsSilentAfterTheFirstBytes) {
    OpenMeterLine();
    pty.WriteToMaster("ABCD");
    WaitForInput(4);
    char buffer[200];
    const auto start = Clock::now();
    EXPECT_EQ(port.ReadData(buffer, sizeof buffer), 4u);
    EXPECT_LT(MillisecondsSince(start), 120); // the 5 ms gap ends it, not the 240 ms total
}

TEST_F(SerialPortTest, WriteToAStuckLineGivesUpAfterItsTimeoutWithoutError) {
    OpenMeterLine();
    // Nobody reads the master, so the line's buffers fill up; the call that finds them full
    // waits out its time-out (20 ms + 1 ms per byte), drops what is left and reports nothing.
    const std::string chunk(256, 'x');
    long long stuckCallMs = 0;
    for (int i = 0; i < 2000 && stuckCallMs == 0; ++i) {
        const auto start = Clock::now();
        ASSERT_EQ(CommErrorOf([&] { port.WriteData(chunk.data(), static_cast<std::int32_t>(chunk.size())); }),
                  0);
        const auto elapsed = MillisecondsSince(start);
        ASSERT_LT(elapsed, 1000);
        if (elapsed >= 100)
            stuckCallMs = elapsed;
    }
    ASSERT_NE(stuckCallMs, 0) << "the line never filled up";
    EXPECT_GE(stuckCallMs, 270);
}

// A pseudo-terminal keeps the speed, the stop bits, the parity sense and the raw mode that
// the port applies; it always carries eight data bits without parity, so the data bits and
// the parity switch are checked where the line state is built (SerialLineTest).
TEST_F(SerialPortTest, OpenAppliesTheStoredLineInRawMode) {
    OpenMeterLine();
    const termios line = LineStateOf(pty);
    EXPECT_EQ(cfgetospeed(&line), static_cast<speed_t>(B9600));
    EXPECT_EQ(cfgetispeed(&line), static_cast<speed_t>(B9600));
    EXPECT_EQ(line.c_cflag & PARODD, 0u);
    EXPECT_EQ(line.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(line.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(line.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
    EXPECT_EQ(line.c_oflag & OPOST, 0u);
}

TEST_F(SerialPortTest, ReopeningWithTheSameLineWorks) {
    OpenMeterLine();
    port.Close();
    port.Open();
    port.WriteText("\r");
    EXPECT_EQ(pty.ReadFromMaster(1, 1s), "\r");
}

TEST_F(SerialPortTest, SettersOnAnOpenPortTakeEffectAtOnce) {
    OpenMeterLine();
    port.SetBaud(19200);
    port.SetDataBits(8);
    port.SetParityMode(1);
    port.SetStopBitsMode(2);
    const termios line = LineStateOf(pty);
    EXPECT_EQ(cfgetospeed(&line), static_cast<speed_t>(B19200));
    EXPECT_NE(line.c_cflag & PARODD, 0u);
    EXPECT_NE(line.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(port.Baud(), 19200u);
    EXPECT_EQ(port.DataBits(), 8);
    EXPECT_EQ(port.ParityMode(), 1);
    EXPECT_EQ(port.StopBitsMode(), 2);
}

TEST_F(SerialPortTest, RefusedSetterOnAnOpenPortRestoresItsSettingAndRaises) {
    struct Case {
        const char* setter;
        std::function<void()> change;
        std::function<std::uint32_t()> setting;
        std::uint32_t before;
        int errorNumber;
    };
    const std::vector<Case> cases = {
        {"SetBaud", [&] { port.SetBaud(12345); }, [&] { return port.Baud(); }, 9600, 1},
        {"SetDataBits", [&] { port.SetDataBits(9); }, [&] { return port.DataBits(); }, 7, 5},
        {"SetParityMode", [&] { port.SetParityMode(9); }, [&] { return port.ParityMode(); }, 2, 4},
        {"SetStopBitsMode", [&] { port.SetStopBitsMode(1); }, [&] { return port.StopBitsMode(); }, 0, 3},
    };
    OpenMeterLine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setter);
        EXPECT_EQ(CommErrorOf(c.change), c.errorNumber);
        EXPECT_EQ(c.setting(), c.before);
        EXPECT_TRUE(port.IsOpen());
        const termios line = LineStateOf(pty);
        EXPECT_EQ(cfgetospeed(&line), static_cast<speed_t>(B9600));
        EXPECT_EQ(line.c_cflag & (PARODD | CSTOPB), 0u);
    }
    // The port still works with the restored settings.
    port.WriteText("\r");
    EXPECT_EQ(pty.ReadFromMaster(1, 1s), "\r");
}

// The far end goes away, as when an adapter is pulled: reading and counting the waiting bytes
// raise 10 at once (not silence), writing raises 9; the port stays open until it is closed.
TEST_F(SerialPortTest, AHungUpLineRaises10OnReadingAnd9OnWriting) {
    OpenMeterLine();
    pty.CloseMaster();
    char buffer[8];
    const std::vector<std::pair<const char*, std::function<void()>>> reads = {
        {"ReadData", [&] { port.ReadData(buffer, sizeof buffer); }},
        {"ReadData of nothing", [&] { port.ReadData(buffer, 0); }},
        {"InputCount", [&] { port.InputCount(); }},
    };
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        try {
            read();
            ADD_FAILURE() << "a hung-up line read as silence";
        } catch (const ECommError& error) {
            EXPECT_EQ(error.ErrorNumber, 10);
            EXPECT_EQ(error.SystemErrorCode, static_cast<std::uint32_t>(EIO));
            EXPECT_NE(error.Text().find("reading"), std::string::npos) << error.Text();
        }
    }
    EXPECT_EQ(CommErrorOf([&] { port.WriteText("\r"); }), 9);
    EXPECT_EQ(CommErrorOf([&] { port.WriteData("AB", 2); }), 9);
    EXPECT_TRUE(port.IsOpen());
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}

// Whether a thread of this process waits in poll just now.
bool WaitsInPoll(pid_t thread) {
    std::ifstream call("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    if (!(call >> number)) // "running", or nothing
        return false;
#ifdef SYS_poll
    if (number == SYS_poll)
        return true;
#endif
    return number == SYS_ppoll;
}

// A write that waits for room on a full line fails with 9 when the line hangs up meanwhile; the
// bytes are not dropped quietly as at its time-out.
TEST_F(SerialPortTest, AWriteThatWaitsWhenTheLineHangsUpRaises9) {
    OpenMeterLine();
    // Nobody reads the master: fill the line until a write has to wait.
    const std::string chunk(256, 'x');
    bool full = false;
    for (int i = 0; i < 2000 && !full; ++i) {
        const auto start = Clock::now();
        port.WriteData(chunk.data(), static_cast<std::int32_t>(chunk.size()));
        full = MillisecondsSince(start) >= 100;
    }
    ASSERT_TRUE(full) << "the line never filled up";

    const pid_t writer = static_cast<pid_t>(syscall(SYS_gettid));
    std::thread farEnd([&] {
        if (WaitUntil([&] { return WaitsInPoll(writer); }, 5s))
            pty.CloseMaster();
    });
    const std::string longWrite(4000, 'y'); // waits up to 4 s for room
    const int errorNumber =
        CommErrorOf([&] { port.WriteData(longWrite.data(), static_cast<std::int32_t>(longWrite.size())); });
    farEnd.join();
    EXPECT_EQ(errorNumber, 9);
}

// The descriptor that the port holds for its device, found by the device's path.
int DescriptorOf(const std::string& device) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == device)
            return std::stoi(entry.path().filename().string());
    }
    return -1;
}

// The port's descriptor taken away under it: counting the waiting bytes raises 18 (the line
// has not hung up), closing raises 11 and leaves the port open, and closing again succeeds.
TEST_F(SerialPortTest, AFailingCountRaises18AndAFailingCloseRaises11) {
    OpenMeterLine();
    const int descriptor = DescriptorOf(pty.SlavePath());
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(close(descriptor), 0);

    try {
        port.InputCount();
        ADD_FAILURE() << "no error";
    } catch (const ECommError& error) {
        EXPECT_EQ(error.ErrorNumber, 18);
        EXPECT_EQ(error.SystemErrorCode, static_cast<std::uint32_t>(EBADF));
    }
    EXPECT_EQ(CommErrorOf([&] { port.Close(); }), 11);
    EXPECT_TRUE(port.IsOpen());
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}

} // namespace
