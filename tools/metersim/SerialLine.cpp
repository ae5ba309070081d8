#include "SerialLine.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

std::runtime_error SystemError(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

termios ReadSettings(int fd, const std::string& path) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        throw SystemError("cannot read the line settings of " + path);
    }
    return settings;
}

void ApplySettings(int fd, const termios& settings, const std::string& path) {
    if (tcsetattr(fd, TCSANOW, &settings) != 0) {
        throw SystemError("cannot apply the line settings to " + path);
    }
}

// No processing of any byte and no flow control.
void MakeRaw(termios& settings) {
    cfmakeraw(&settings);
    settings.c_cflag &= ~CRTSCTS;
    settings.c_cflag |= CLOCAL | CREAD;
    settings.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
}

// The meter's line: 9600 baud, 7 data bits, even parity, one stop bit, raw.
void ConfigureMeterLine(int fd, const std::string& path) {
    termios settings = ReadSettings(fd, path);
    MakeRaw(settings);
    settings.c_cflag &= ~(CSIZE | PARODD | CSTOPB);
    settings.c_cflag |= CS7 | PARENB;
    cfsetispeed(&settings, B9600);
    cfsetospeed(&settings, B9600);
    ApplySettings(fd, settings, path);
}

void ReplaceWithLink(const std::string& target, const std::string& linkPath) {
    struct stat existing {};
    if (lstat(linkPath.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode)) {
        throw std::runtime_error("will not replace " + linkPath + ": it is not a symbolic link");
    }
    // Link beside the target name first, then rename over it, so the path never dangles half-made.
    const std::string temporary = linkPath + ".new" + std::to_string(getpid());
    unlink(temporary.c_str());
    if (symlink(target.c_str(), temporary.c_str()) != 0) {
        throw SystemError("cannot create the link " + temporary);
    }
    if (rename(temporary.c_str(), linkPath.c_str()) != 0) {
        const std::runtime_error error = SystemError("cannot create the link " + linkPath);
        unlink(temporary.c_str());
        throw error;
    }
}

} // namespace

SerialLine SerialLine::PseudoTerminal(const std::string& linkPath) {
    SerialLine line;
    line.fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (line.fd < 0 || grantpt(line.fd) != 0 || unlockpt(line.fd) != 0) {
        throw SystemError("cannot create a pseudo-terminal");
    }
    const char* slave = ptsname(line.fd);
    if (slave == nullptr) {
        throw SystemError("cannot name the pseudo-terminal's slave");
    }
    line.slaveName = slave;
    // Holding the slave open keeps the line up while the program closes and reopens its port (the
    // master would otherwise read EIO). No exclusive mode or lock here: the program takes both.
    line.heldSlave = open(slave, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (line.heldSlave < 0) {
        throw SystemError("cannot open " + line.slaveName);
    }
    // Raw, so that nothing is echoed or held back before the program sets the line up. Speed and
    // framing are left to the program: a pseudo-terminal ignores them, and asking for a framing it
    // cannot take while nothing else changes makes the C library report the program's set-up as failed.
    termios settings = ReadSettings(line.heldSlave, line.slaveName);
    MakeRaw(settings);
    ApplySettings(line.heldSlave, settings, line.slaveName);
    ReplaceWithLink(line.slaveName, linkPath);
    line.path = linkPath;
    return line;
}

SerialLine SerialLine::Device(const std::string& path) {
    SerialLine line;
    line.fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (line.fd < 0) {
        throw SystemError("cannot open " + path);
    }
    ConfigureMeterLine(line.fd, path);
    tcflush(line.fd, TCIOFLUSH);
    line.path = path;
    return line;
}

SerialLine::SerialLine(SerialLine&& other) noexcept
    : fd(other.fd), heldSlave(other.heldSlave), path(std::move(other.path)),
      slaveName(std::move(other.slaveName)) {
    other.fd = other.heldSlave = -1;
    other.slaveName.clear();
}

SerialLine::~SerialLine() {
    if (!slaveName.empty()) {
        char target[256];
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length >= 0 && std::string(target, static_cast<std::size_t>(length)) == slaveName) {
            unlink(path.c_str());
        }
    }
    if (heldSlave >= 0) {
        close(heldSlave);
    }
    if (fd >= 0) {
        close(fd);
    }
}
