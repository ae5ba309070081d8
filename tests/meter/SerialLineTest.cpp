#ifndef _WIN32

#include "meter/SerialDevice.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <termios.h>
#include <unistd.h>

namespace {

// A cooked terminal state as a fresh terminal has it, with flow control on.
termios CookedLine() {
    termios line{};
    line.c_iflag = ICRNL | IXON | IXOFF | ISTRIP | BRKINT;
    line.c_oflag = OPOST | ONLCR;
    line.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
    line.c_cflag = CS8 | CRTSCTS | HUPCL;
    line.c_cc[VMIN] = 1;
    cfsetispeed(&line, B38400);
    cfsetospeed(&line, B38400);
    return line;
}

TEST(SerialLine, MeterLineIsNineSixHundredSevenEvenOneInRawMode) {
    termios line = CookedLine();
    ASSERT_TRUE(MakeRawLine(line, 9600, 7, 2, 0));
    EXPECT_EQ(cfgetospeed(&line), static_cast<speed_t>(B9600));
    EXPECT_EQ(cfgetispeed(&line), static_cast<speed_t>(B9600));
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
    EXPECT_NE(line.c_cflag & PARENB, 0u);
    EXPECT_EQ(line.c_cflag & PARODD, 0u);
    EXPECT_EQ(line.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(line.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(line.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_NE(line.c_cflag & HUPCL, 0u); // other settings stay as the device had them
    EXPECT_EQ(line.c_iflag & (ICRNL | IXON | IXOFF | ISTRIP | BRKINT), 0u);
    EXPECT_EQ(line.c_oflag & OPOST, 0u);
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(line.c_cc[VMIN], 0);
    EXPECT_EQ(line.c_cc[VTIME], 0);
}

TEST(SerialLine, EachSettingMapsToItsFlags) {
    struct Case {
        std::uint32_t baud;
        std::uint8_t bits, parity, stop;
        speed_t speed;
        tcflag_t flags; // within CSIZE | PARENB | PARODD | CMSPAR | CSTOPB
    };
    const Case cases[] = {
        {4800, 8, 0, 0, B4800, CS8},
        {19200, 7, 1, 0, B19200, CS7 | PARENB | PARODD},
        {1200, 6, 3, 2, B1200, CS6 | PARENB | PARODD | CMSPAR | CSTOPB},
        {115200, 8, 4, 2, B115200, CS8 | PARENB | CMSPAR | CSTOPB},
        {300, 5, 2, 1, B300, CS5 | PARENB | CSTOPB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        termios line = CookedLine();
        line.c_cflag |= PARODD | CSTOPB | CMSPAR; // stale flags from the device's state go
        ASSERT_TRUE(MakeRawLine(line, c.baud, c.bits, c.parity, c.stop));
        EXPECT_EQ(cfgetospeed(&line), c.speed);
        EXPECT_EQ(line.c_cflag & (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB), c.flags);
    }
}

TEST(SerialLine, SettingsTermiosCannotExpressAreRefused) {
    struct Case {
        const char* what;
        std::uint32_t baud;
        std::uint8_t bits, parity, stop;
    };
    const Case cases[] = {
        {"unknown baud", 12345, 7, 2, 0},
        {"zero baud", 0, 7, 2, 0},
        {"four data bits", 9600, 4, 2, 0},
        {"nine data bits", 9600, 9, 2, 0},
        {"parity 5", 9600, 7, 5, 0},
        {"stop bits code 3", 9600, 7, 2, 3},
        {"one and a half stop bits with seven data bits", 9600, 7, 2, 1},
        {"two stop bits with five data bits", 9600, 5, 2, 2},
    };
    for (const Case& c : cases) {
        termios line = CookedLine();
        EXPECT_FALSE(MakeRawLine(line, c.baud, c.bits, c.parity, c.stop)) << c.what;
    }
}

// A device that reports bytes to read and then gives none has lost its far end (an empty
// regular file behaves so): the read fails at once instead of waiting out its time-out as if
// the line were silent, and the device counts as hung up.
TEST(SerialDeviceRead, ReadableButEmptyIsAHangUp) {
    std::string path = (std::filesystem::temp_directory_path() / "hungup-XXXXXX").string();
    const int file = mkstemp(path.data());
    ASSERT_GE(file, 0);
    close(file);
    {
        const auto device = SerialDevice::Open(path);
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(device->SetTimeouts({5, 1, 5000, 1, 20}));
        char buffer[8];
        std::uint32_t received = 99;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(device->Read(buffer, sizeof buffer, received));
        EXPECT_EQ(SerialDevice::LastErrorCode(), static_cast<std::uint32_t>(EIO));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_EQ(received, 0u);
        EXPECT_TRUE(device->HungUp());
    }
    std::filesystem::remove(path);
}

} // namespace

#endif
