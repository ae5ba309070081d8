/*
 * Opens a pseudo-terminal master and plays the far end of a serial line through it. The
 * constructor makes the master non-blocking, so WriteToMaster and ReadFromMaster never wait inside
 * write or read. Instead they retry on EAGAIN and sleep in poll until a deadline, which
 * MillisecondsUntil turns into poll's timeout. WaitUntil waits on an arbitrary condition in the
 * same deadline-bound way, for tests that wait on the code under test.
 */
#include "support/PtyPair.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

namespace {

int MillisecondsUntil(Clock::time_point deadline) {
    // Rounds up, so 0.3 ms left gives poll 1 ms rather than 0; a 0 would return at once and spin
    // until the deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

std::runtime_error SystemError(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

} // namespace

PtyPair::PtyPair() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0)
        throw SystemError("posix_openpt");
    // grantpt and unlockpt must both succeed before the slave can be opened; the short-circuit
    // skips ptsname if either fails.
    const char* name = (grantpt(master) == 0 && unlockpt(master) == 0) ? ptsname(master) : nullptr;
    if (name == nullptr || fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK) != 0) {
        // The message is built before close, so the errno it reports is the failing call's and not
        // one close might set.
        const auto error = SystemError("pseudo-terminal set-up");
        close(master);
        throw error;
    }
    slavePath = name;
}

PtyPair::~PtyPair() {
    if (master >= 0)
        close(master);
}

void PtyPair::CloseMaster() {
    close(master);
    master = -1;
}

void PtyPair::WriteToMaster(const std::string& bytes) const {
    const auto deadline = Clock::now() + std::chrono::seconds(1);
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written = write(master, bytes.data() + sent, bytes.size() - sent);
        if (written > 0) {
            sent += static_cast<std::size_t>(written);
            continue;
        }
        // A zero result or EAGAIN means the line's buffer is full, so the code waits below for
        // room until the one-second deadline.
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            throw SystemError("write to pseudo-terminal master");
        if (Clock::now() >= deadline)
            throw std::runtime_error("pseudo-terminal master: write timed out");
        pollfd entry{master, POLLOUT, 0};
        poll(&entry, 1, MillisecondsUntil(deadline));
    }
}

std::string PtyPair::ReadFromMaster(std::size_t count, std::chrono::milliseconds timeout) const {
    const auto deadline = Clock::now() + timeout;
    std::string received;
    char chunk[512];
    while (received.size() < count) {
        // Never asks for more than is still missing, so the result holds at most count bytes.
        const std::size_t wanted = std::min(sizeof chunk, count - received.size());
        const ssize_t got = read(master, chunk, wanted);
        if (got > 0) {
            received.append(chunk, static_cast<std::size_t>(got));
            continue;
        }
        // EIO only means that nobody has the slave open just now.
        if (got < 0 && errno != EAGAIN && errno != EINTR && errno != EIO)
            throw SystemError("read from pseudo-terminal master");
        if (Clock::now() >= deadline)
            break;
        pollfd entry{master, POLLIN, 0};
        if (poll(&entry, 1, MillisecondsUntil(deadline)) > 0 && (entry.revents & POLLIN) == 0) {
            // Hung up (slave closed): nothing can come until it is opened again.
            break;
        }
    }
    return received;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // After the deadline the condition is checked once more, so a change during the last sleep
    // still counts as success.
    while (!condition()) {
        if (Clock::now() >= deadline)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
