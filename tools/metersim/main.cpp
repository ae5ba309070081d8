// metersim: the meter's side of the serial line, for demonstrations and tests without the station.

#include "FrameLog.h"
#include "Frames.h"
#include "Meter.h"
#include "Options.h"
#include "Process.h"
#include "SerialLine.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Wakes the loop this often even when the line is quiet, so the run ends on time unobserved.
constexpr std::chrono::milliseconds IdleTick{100};

// Self-pipe shared by the stop handler, which writes end 1, and Run's poll, which watches end 0;
// both ends stay -1 until InstallStopHandlers fills them, so it must run before Run.
int signalPipe[2] = {-1, -1};

// Does only async-signal-safe work: one byte into the pipe wakes the poll in Run, and errno is
// restored so the interrupted code sees its own value.
void OnStopSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    // Nothing to do if the pipe is full: a stop is already pending.
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

void InstallStopHandlers() {
    // Non-blocking, so the handler's write can never stall inside a signal.
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error(std::string("cannot create the signal pipe: ") + std::strerror(errno));
    }
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
    // With SIGPIPE ignored, a write to a closed line returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
}

// Each reply gets the same delay added to its arrival time, so the deque stays ordered by due time
// and only its front needs checking.
struct PendingReply {
    Clock::time_point due;
    std::string bytes;
};

class Simulator {
public:
    // Members are initialised in declaration order, so process exists before meter is given a
    // reference to it.
    Simulator(const SimOptions& options, SerialLine& line)
        : options(options), line(line), log(options.logPath),
          process(options.quickProfile ? QuickProfile() : DemoProfile()),
          meter(options.address, {options.silent, options.nak, options.garbage, options.shortReplies},
                process),
          lastAdvance(Clock::now()) {}

    // Serves requests until a stop signal arrives.
    void Run() {
        std::printf("ready %s\n", line.Path().c_str());
        std::fflush(stdout);
        for (;;) {
            pollfd watched[2] = {{line.Descriptor(), POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
            // On EINTR the revents fields are still the zeros set above, so nothing below acts on
            // them; the pipe byte is seen on the next pass.
            if (poll(watched, 2, TimeoutMs()) < 0 && errno != EINTR) {
                throw std::runtime_error(std::string("waiting for the line failed: ") + std::strerror(errno));
            }
            AdvanceProcess();
            // Stop is checked before reading, so replies still queued are dropped.
            if (watched[1].revents != 0) {
                return;
            }
            // POLLERR and POLLHUP also go to Receive, where the failing or empty read ends the run
            // with an exception.
            if (watched[0].revents & (POLLIN | POLLERR | POLLHUP)) {
                Receive();
            }
            SendDueReplies();
        }
    }

private:
    // The wait is capped at IdleTick and shortened to the front reply's due time, rounded up: a
    // reply due in 37.2 ms gives 38, so poll never wakes early, and an overdue one gives 0.
    int TimeoutMs() const {
        std::chrono::milliseconds timeout = IdleTick;
        if (!pending.empty()) {
            const auto untilDue =
                std::chrono::ceil<std::chrono::milliseconds>(pending.front().due - Clock::now());
            timeout = std::max(std::chrono::milliseconds(0), std::min(timeout, untilDue));
        }
        return static_cast<int>(timeout.count());
    }

    void AdvanceProcess() {
        const Clock::time_point now = Clock::now();
        // Scales elapsed wall time by options.speed: 0.1 s at speed 10 advances the process by 1
        // s.
        process.Advance(std::chrono::duration<double>(now - lastAdvance).count() * options.speed);
        lastAdvance = now;
    }

    void Receive() {
        char buffer[256];
        const ssize_t count = read(line.Descriptor(), buffer, sizeof buffer);
        // Nothing to read right now on the non-blocking line; not an error.
        if (count < 0 && (errno == EAGAIN || errno == EINTR)) {
            return;
        }
        if (count <= 0) {
            throw std::runtime_error("the line " + line.Path() + " went away" +
                                     (count < 0 ? std::string(": ") + std::strerror(errno) : std::string()));
        }
        // One read may yield zero or several frames; each is logged before the meter answers it,
        // and an empty answer queues nothing.
        for (const ReceivedFrame& frame : reader.Feed(buffer, static_cast<std::size_t>(count))) {
            log.Record(frame.bytes);
            std::string reply = meter.Answer(frame);
            if (!reply.empty()) {
                pending.push_back(
                    {Clock::now() + std::chrono::milliseconds(options.replyDelayMs), std::move(reply)});
            }
        }
    }

    void SendDueReplies() {
        while (!pending.empty() && pending.front().due <= Clock::now()) {
            const std::string& reply = pending.front().bytes;
            // A reply that does not fit because nobody reads the line is lost, as on a real wire.
            [[maybe_unused]] const ssize_t written = write(line.Descriptor(), reply.data(), reply.size());
            // Popped whether or not the write succeeded; the reply reference is dead after this.
            pending.pop_front();
        }
    }

    const SimOptions& options;
    SerialLine& line;
    FrameLog log;
    Process process;
    Meter meter;
    FrameReader reader;
    std::deque<PendingReply> pending;
    Clock::time_point lastAdvance;
};

} // namespace

// Exits 2 for bad options, 1 for any runtime failure, 0 for help or a signalled stop.
int main(int argc, char** argv) {
    SimOptions options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "metersim: %s\n%s", error.what(), UsageText());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    try {
        InstallStopHandlers();
        // line lives inside the try, so its destructor closes the line and removes its link before
        // the error is printed.
        SerialLine line = options.device.empty() ? SerialLine::PseudoTerminal(options.linkPath)
                                                 : SerialLine::Device(options.device);
        Simulator simulator(options, line);
        simulator.Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "metersim: %s\n", error.what());
        return 1;
    }
    return 0;
}
