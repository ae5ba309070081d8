// The serial layer on Windows: TCommPort over SerialDeviceWin32. Under Wine, scripts/windows-tests.sh
// starts one meter simulator per behaviour on the Linux side, links a COM port of the Wine prefix to
// each simulator's pseudo-terminal, and names the ports in the environment:
//   METERSIM_COM         a well-behaved meter, whose frame log is METERSIM_LOG
//   METERSIM_NAK_COM     a meter that refuses every select
//   METERSIM_SILENT_COM  a meter that never answers, whose frame log is METERSIM_SILENT_LOG
//   METERSIM_LATE_COM    a meter that answers every request 150 ms late

#include "meter/CommPort.h"
#include "meter/SerialDevice.h"
#include "support/LateReplyCheck.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : value;
}

// The frames the simulator has received so far, one line of hex bytes each.
std::vector<std::string> LoggedFrames(const char* logVariable) {
    std::vector<std::string> frames;
    std::ifstream log(Environment(logVariable));
    for (std::string line; std::getline(log, line);)
        frames.push_back(line);
    return frames;
}

bool WaitForFrames(const char* logVariable, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (LoggedFrames(logVariable).size() < count) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class SimulatedMeter : public ::testing::Test {
protected:
    void SetUp() override {
        if (Environment("METERSIM_COM").empty())
            GTEST_SKIP() << "no meter simulator serves a COM port here; scripts/windows-tests.sh runs this "
                            "test with them";
    }

    // The meter's line is 9600 baud, 7 data bits, even parity, one stop bit, but a pseudo-terminal
    // keeps eight data bits without parity and Wine refuses a setting the device does not take
    // (SetCommState fails with "invalid parameter"). So this test runs the line as 9600 8N1; the
    // frames are 7-bit text and cross unchanged either way.
    void Connect(const char* portVariable) {
        const std::string portName = Environment(portVariable);
        ASSERT_FALSE(portName.empty()) << portVariable << " names no port";
        port.SetPortName(portName);
        port.SetBaud(9600);
        port.SetDataBits(8);
        port.SetParityMode(0);
        port.SetStopBitsMode(0);
        try {
            port.Open();
        } catch (const ECommError& error) {
            FAIL() << "cannot open " << portName << ": " << error.Text();
        }
    }

    TCommPort port;
};

TEST(DevicePaths, ComNamesOpenInTheDeviceNamespace) {
    EXPECT_EQ(DevicePath("COM1"), "\\\\.\\COM1");
    EXPECT_EQ(DevicePath("com12"), "\\\\.\\com12");
    EXPECT_EQ(DevicePath("\\\\.\\COM3"), "\\\\.\\COM3");
    EXPECT_EQ(DevicePath("COM"), "COM");
    EXPECT_EQ(DevicePath("COM1a"), "COM1a");
    EXPECT_EQ(DevicePath("C:\\ports\\meter"), "C:\\ports\\meter");
}

TEST(SerialPortWin32, MissingPortRaises8WithTheSystemsReason) {
    TCommPort port;
    port.SetPortName("COM250");
    try {
        port.Open();
        FAIL() << "opening a missing port succeeded";
    } catch (const ECommError& error) {
        EXPECT_EQ(error.ErrorNumber, 8);
        EXPECT_NE(error.SystemErrorCode, 0u);
        EXPECT_EQ(error.Text().find("system error"), std::string::npos)
            << "the system should have a text for it: " << error.Text();
    }
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(SimulatedMeter, PollReadsTheMetersValues) {
    ASSERT_NO_FATAL_FAILURE(Connect("METERSIM_COM"));
    std::int32_t state = -1;
    ASSERT_TRUE(port.ReadRunState(state, MeterAddress));
    EXPECT_EQ(state, 0);
    std::int32_t pv1 = -1;
    ASSERT_TRUE(port.ReadPv1(pv1, MeterAddress));
    EXPECT_GE(pv1, 15);
    EXPECT_LE(pv1, 35);
    std::int32_t level = -1;
    ASSERT_TRUE(port.ReadSegmentLevel(level, MeterAddress, 4)); // five data characters
    EXPECT_GT(level, 0);
}

TEST_F(SimulatedMeter, SelectIsAcknowledgedAndReachesTheMeterByteForByte) {
    ASSERT_NO_FATAL_FAILURE(Connect("METERSIM_COM"));
    ASSERT_TRUE(port.WriteSegmentLevel("238", MeterAddress, 3));
    std::int32_t level = 0;
    ASSERT_TRUE(port.ReadSegmentLevel(level, MeterAddress, 3));
    EXPECT_EQ(level, 238);

    ASSERT_TRUE(port.SetRunState(true, MeterAddress));
    std::int32_t state = -1;
    ASSERT_TRUE(port.ReadRunState(state, MeterAddress));
    EXPECT_EQ(state, 1);
    ASSERT_TRUE(port.SetRunState(false, MeterAddress));
    ASSERT_TRUE(port.ReadRunState(state, MeterAddress));
    EXPECT_EQ(state, 0);

    const std::vector<std::string> frames = LoggedFrames("METERSIM_LOG");
    ASSERT_GE(frames.size(), 4u);
    EXPECT_EQ(frames[frames.size() - 4], "04 30 30 31 31 02 23 33 30 30 30 31 03 12");
    EXPECT_EQ(frames[frames.size() - 2], "04 30 30 31 31 02 23 33 30 30 30 30 03 13");
}

TEST_F(SimulatedMeter, RefusedSelectReturnsFalse) {
    ASSERT_NO_FATAL_FAILURE(Connect("METERSIM_NAK_COM"));
    EXPECT_FALSE(port.SetRunState(true, MeterAddress));
    EXPECT_FALSE(port.WriteSegmentRate("1.50", MeterAddress, 3));
    std::int32_t state = -1;
    ASSERT_TRUE(port.ReadRunState(state, MeterAddress)) << "polls are still answered";
    EXPECT_EQ(state, 0) << "a refused start must not start the run";
}

TEST_F(SimulatedMeter, SilenceFailsEveryOperationAndKeepsTheValue) {
    ASSERT_NO_FATAL_FAILURE(Connect("METERSIM_SILENT_COM"));
    std::int32_t value = -12345;
    EXPECT_FALSE(port.ReadPv1(value, MeterAddress));
    EXPECT_FALSE(port.ReadSegmentTime(value, MeterAddress, 8));
    EXPECT_EQ(value, -12345);
    EXPECT_FALSE(port.SetRunState(false, MeterAddress));
    EXPECT_EQ(port.InputCount(), 0u);
    EXPECT_TRUE(WaitForFrames("METERSIM_SILENT_LOG", 3)) << "the meter should have heard them all";
}

TEST_F(SimulatedMeter, ALateReplyIsNeverTakenByTheNextPoll) {
    ASSERT_NO_FATAL_FAILURE(Connect("METERSIM_LATE_COM"));
    ExpectNoPollTakesALateReply(port);
}

} // namespace
