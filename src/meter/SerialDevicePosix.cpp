#include "meter/SerialDevice.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

struct SerialDevice::Native {
    int fd = -1;
    bool pseudoTerminal = false;
    bool hungUp = false; // a hung-up line stays so until it is opened again
    termios state{};
    SerialTimeouts timeouts;
};

namespace {

struct BaudCode {
    std::uint32_t baud;
    speed_t code;
};

// The speeds termios can express; any other rate is refused like an invalid control block.
constexpr BaudCode baudCodes[] = {
    {50, B50},         {75, B75},     {110, B110},   {134, B134},     {150, B150},
    {200, B200},       {300, B300},   {600, B600},   {1200, B1200},   {1800, B1800},
    {2400, B2400},     {4800, B4800}, {9600, B9600}, {19200, B19200}, {38400, B38400},
#ifdef B57600
    {57600, B57600},
#endif
#ifdef B115200
    {115200, B115200},
#endif
#ifdef B230400
    {230400, B230400},
#endif
#ifdef B460800
    {460800, B460800},
#endif
#ifdef B921600
    {921600, B921600},
#endif
};

bool SpeedFor(std::uint32_t baud, speed_t& code) {
    for (const BaudCode& entry : baudCodes) {
        if (entry.baud == baud) {
            code = entry.code;
            return true;
        }
    }
    return false;
}

bool SizeFlagFor(std::uint8_t byteSize, tcflag_t& flag) {
    switch (byteSize) {
    case 5:
        flag = CS5;
        return true;
    case 6:
        flag = CS6;
        return true;
    case 7:
        flag = CS7;
        return true;
    case 8:
        flag = CS8;
        return true;
    default:
        return false;
    }
}

bool ParityFlagsFor(std::uint8_t parity, tcflag_t& flags) {
    switch (parity) {
    case 0:
        flags = 0;
        return true;
    case 1:
        flags = PARENB | PARODD;
        return true;
    case 2:
        flags = PARENB;
        return true;
#ifdef CMSPAR
    case 3:
        flags = PARENB | PARODD | CMSPAR;
        return true;
    case 4:
        flags = PARENB | CMSPAR;
        return true;
#endif
    default:
        return false;
    }
}

// One and a half stop bits exist only with five data bits (where the two-stop-bit flag
// gives them), and two stop bits not with five: the combinations serial hardware accepts.
bool StopFlagsFor(std::uint8_t stopBits, std::uint8_t byteSize, tcflag_t& flags) {
    switch (stopBits) {
    case 0:
        flags = 0;
        return true;
    case 1:
        flags = CSTOPB;
        return byteSize == 5;
    case 2:
        flags = CSTOPB;
        return byteSize != 5;
    default:
        return false;
    }
}

int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<Milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 1000000));
}

enum class Wait { Ready, TimedOut, HungUp, Failed };

// Waits until fd is ready for events or the deadline passes.
Wait WaitReady(int fd, short events, Clock::time_point deadline) {
    pollfd entry{fd, events, 0};
    while (true) {
        const int ready = poll(&entry, 1, MillisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Wait::Failed;
        if (ready == 0)
            return Wait::TimedOut;
        if ((entry.revents & POLLNVAL) != 0) {
            errno = EBADF;
            return Wait::Failed;
        }
        // A hung-up terminal also reports itself readable; the hang-up decides.
        if ((entry.revents & (POLLHUP | POLLERR)) != 0)
            return Wait::HungUp;
        return Wait::Ready;
    }
}

bool WouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

bool IsPseudoTerminal(int fd) {
#ifdef __linux__
    // The character-device majors of the UNIX98 pseudo-terminal slaves.
    constexpr unsigned firstSlaveMajor = 136;
    constexpr unsigned lastSlaveMajor = 143;
    struct stat status {};
    return fstat(fd, &status) == 0 && S_ISCHR(status.st_mode) && major(status.st_rdev) >= firstSlaveMajor &&
           major(status.st_rdev) <= lastSlaveMajor;
#else
    (void)fd;
    return false;
#endif
}

} // namespace

bool MakeRawLine(termios& line, std::uint32_t baudRate, std::uint8_t byteSize, std::uint8_t parity,
                 std::uint8_t stopBits) {
    speed_t speed{};
    tcflag_t sizeFlag{};
    tcflag_t parityFlags{};
    tcflag_t stopFlags{};
    if (!SpeedFor(baudRate, speed) || !SizeFlagFor(byteSize, sizeFlag) ||
        !ParityFlagsFor(parity, parityFlags) || !StopFlagsFor(stopBits, byteSize, stopFlags))
        return false;

    // Raw bytes both ways and no flow control: the meter speaks plain framed characters.
    line.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    line.c_oflag &= ~OPOST;
    line.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tcflag_t cleared = CSIZE | PARENB | PARODD | CSTOPB;
#ifdef CMSPAR
    cleared |= CMSPAR;
#endif
#ifdef CRTSCTS
    cleared |= CRTSCTS;
#endif
    line.c_cflag &= ~cleared;
    line.c_cflag |= sizeFlag | parityFlags | stopFlags | CLOCAL | CREAD;
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 0;
    return cfsetispeed(&line, speed) == 0 && cfsetospeed(&line, speed) == 0;
}

SerialDevice::SerialDevice(std::unique_ptr<Native> nativeDevice) : native(std::move(nativeDevice)) {}

SerialDevice::~SerialDevice() {
    Close();
}

std::unique_ptr<SerialDevice> SerialDevice::Open(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // The terminal's exclusive mode keeps out other openers but not root; the lock keeps
    // out everyone who honours locks, root included. A non-terminal has no exclusive mode
    // and is refused later, when its line state cannot be read.
    ioctl(fd, TIOCEXCL);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ioctl(fd, TIOCNXCL);
        close(fd);
        errno = (error == EWOULDBLOCK) ? EBUSY : error;
        return nullptr;
    }
    auto native = std::make_unique<Native>();
    native->fd = fd;
    native->pseudoTerminal = IsPseudoTerminal(fd);
    return std::unique_ptr<SerialDevice>(new SerialDevice(std::move(native)));
}

bool SerialDevice::ReadState() {
    return tcgetattr(native->fd, &native->state) == 0;
}

bool SerialDevice::ApplyLine(std::uint32_t baudRate, std::uint8_t byteSize, std::uint8_t parity,
                             std::uint8_t stopBits) {
    termios line = native->state;
    if (!MakeRawLine(line, baudRate, byteSize, parity, stopBits)) {
        errno = EINVAL;
        return false;
    }
    // A pseudo-terminal carries whole bytes without framing and always reports eight data
    // bits without parity; asking it for others would be refused although the bytes pass.
    if (native->pseudoTerminal)
        line.c_cflag = (line.c_cflag & ~(CSIZE | PARENB)) | CS8;
    return tcsetattr(native->fd, TCSANOW, &line) == 0;
}

// Queue sizes are the driver's own here; there is nothing to recommend.
bool SerialDevice::SetQueueSizes(std::uint32_t, std::uint32_t) {
    return true;
}

bool SerialDevice::SetTimeouts(const SerialTimeouts& timeouts) {
    native->timeouts = timeouts;
    return true;
}

bool SerialDevice::Write(const void* data, std::uint32_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    const SerialTimeouts& timeouts = native->timeouts;
    const auto deadline = Clock::now() + Milliseconds(timeouts.WriteTotalConstant +
                                                      std::uint64_t{timeouts.WriteTotalPerByte} * length);
    std::uint32_t sent = 0;
    while (sent < length) {
        const ssize_t written = write(native->fd, bytes + sent, length - sent);
        if (written > 0) {
            sent += static_cast<std::uint32_t>(written);
            continue;
        }
        if (written < 0 && !WouldBlock(errno))
            return false;
        if (Clock::now() >= deadline)
            return true;
        const Wait wait = WaitReady(native->fd, POLLOUT, deadline);
        if (wait == Wait::Failed)
            return false;
        if (wait == Wait::HungUp) {
            native->hungUp = true;
            errno = EIO;
            return false;
        }
    }
    return true;
}

bool SerialDevice::Read(void* buffer, std::uint32_t length, std::uint32_t& received) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    const SerialTimeouts& timeouts = native->timeouts;
    const auto deadline = Clock::now() + Milliseconds(timeouts.ReadTotalConstant +
                                                      std::uint64_t{timeouts.ReadTotalPerByte} * length);
    const Milliseconds interval(timeouts.ReadInterval);
    Clock::time_point lastByte{};
    bool reportedReadable = false;
    received = 0;
    if (HungUp())
        return false;
    while (received < length) {
        const ssize_t count = read(native->fd, bytes + received, length - received);
        if (count > 0) {
            received += static_cast<std::uint32_t>(count);
            lastByte = Clock::now();
            continue;
        }
        // In raw mode without a minimum count, "nothing yet" reads as 0 bytes; after the
        // device reported bytes to read, 0 bytes mean that its far end has gone.
        if (count < 0 && !WouldBlock(errno))
            return false;
        if (count == 0 && reportedReadable) {
            native->hungUp = true;
            errno = EIO;
            return false;
        }
        // The gap between bytes counts only once the first byte is in.
        auto until = deadline;
        if (received > 0 && interval.count() > 0)
            until = std::min(until, lastByte + interval);
        if (Clock::now() >= until)
            return true;
        const Wait wait = WaitReady(native->fd, POLLIN, until);
        if (wait == Wait::Failed)
            return false;
        if (wait == Wait::HungUp) {
            native->hungUp = true;
            errno = EIO;
            return false;
        }
        reportedReadable = wait == Wait::Ready;
    }
    return true;
}

bool SerialDevice::InputCount(std::uint32_t& count) {
    if (HungUp())
        return false;
    int waiting = 0;
    if (ioctl(native->fd, FIONREAD, &waiting) != 0)
        return false;
    count = static_cast<std::uint32_t>(waiting);
    return true;
}

bool SerialDevice::HungUp() {
    if (!native->hungUp) {
        pollfd entry{native->fd, POLLIN, 0};
        native->hungUp = poll(&entry, 1, 0) == 1 && (entry.revents & (POLLHUP | POLLERR)) != 0;
    }
    if (native->hungUp)
        errno = EIO;
    return native->hungUp;
}

bool SerialDevice::Close() {
    if (native->fd < 0)
        return true;
    // A pseudo-terminal keeps its exclusive mode after the last close; clear it for the next opener.
    ioctl(native->fd, TIOCNXCL);
    const int fd = native->fd;
    native->fd = -1;
    return close(fd) == 0;
}

std::uint32_t SerialDevice::LastErrorCode() {
    return static_cast<std::uint32_t>(errno);
}

std::string SerialDevice::ErrorText(std::uint32_t code) {
    return std::strerror(static_cast<int>(code));
}
