/*
 * Starts the simulator executable with posix_spawn and blocks until it prints a ready line naming
 * its path. Every constructor first makes a private temporary folder that holds the frame log.
 * Start removes that folder itself when spawning or waiting fails. Stop sends SIGTERM and
 * escalates to SIGKILL after a deadline, remembering the status so that later calls return it. The
 * destructor's Discard stops the simulator and removes the folder. Logged frames are read back by
 * rereading the log file on each call.
 */
#include "support/MeterSim.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// These bound the wait for the ready line and the wait after SIGTERM; PollInterval is the sleep
// between checks in both WaitForFrames and Stop.
constexpr std::chrono::seconds StartDeadline{10};
constexpr std::chrono::seconds StopDeadline{5};
constexpr std::chrono::milliseconds PollInterval{5};

std::runtime_error SystemError(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

std::string MakeFolder() {
    // mkdtemp fills in the XXXXXX in place, so the pattern must be a writable string; afterwards
    // it is the folder's name.
    std::string pattern = (std::filesystem::temp_directory_path() / "metersim-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw SystemError("cannot create a folder for the meter simulator");
    }
    return pattern;
}

int DecodeStatus(int status) {
    // A simulator killed by SIGTERM (15), for example, yields 143, following the shell convention.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

MeterSim::MeterSim(const std::vector<std::string>& extraArgs) {
    folder = MakeFolder();
    path = folder + "/meter.tty";
    Start({"--link", path}, extraArgs);
}

MeterSim::MeterSim(const Device& device, const std::vector<std::string>& extraArgs) {
    folder = MakeFolder();
    // The Device and Link paths lie outside the folder, which still holds the log.
    path = device.path;
    Start({"--device", path}, extraArgs);
}

MeterSim::MeterSim(const Link& link, const std::vector<std::string>& extraArgs) {
    folder = MakeFolder();
    path = link.path;
    Start({"--link", path}, extraArgs);
}

MeterSim::~MeterSim() {
    Discard();
}

void MeterSim::Start(const std::vector<std::string>& lineArgs, const std::vector<std::string>& extraArgs) {
    logPath = folder + "/frames.log";
    // The order is executable, line arguments, --log with its path, then the extra arguments,
    // ended by nullptr. argv points into args' strings, so args must outlive the spawn.
    std::vector<std::string> args{METERSIM_PATH};
    args.insert(args.end(), lineArgs.begin(), lineArgs.end());
    args.insert(args.end(), {"--log", logPath});
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    int output[2];
    // O_CLOEXEC keeps both ends out of the simulator; only the dup2 copy on its standard output
    // survives.
    if (pipe2(output, O_CLOEXEC) != 0) {
        std::filesystem::remove_all(folder);
        throw SystemError("cannot create a pipe for the meter simulator");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // The simulator must hold none of the test's descriptors, such as a locked port.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The write end is closed at once, so the read end reaches end-of-file when the simulator
    // exits, which WaitUntilReady reports as an early end.
    close(output[1]);
    if (failed != 0) {
        pid = -1;
        close(output[0]);
        std::filesystem::remove_all(folder);
        throw std::runtime_error(std::string("cannot start ") + METERSIM_PATH + ": " + std::strerror(failed));
    }
    try {
        WaitUntilReady(output[0]);
    } catch (...) {
        close(output[0]);
        // Discard kills the spawned simulator and removes the folder before the error goes on.
        Discard();
        throw;
    }
    close(output[0]);
}

void MeterSim::WaitUntilReady(int output) {
    const Clock::time_point deadline = Clock::now() + StartDeadline;
    std::string text;
    // Reads can split or merge lines, so text accumulates until the first newline arrives.
    while (text.find('\n') == std::string::npos) {
        // The remaining time is recomputed each round, so EINTR retries and partial reads still
        // end within StartDeadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd readable{output, POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) == 0) {
            throw std::runtime_error("the meter simulator did not report ready in time");
        }
        char buffer[256];
        const ssize_t count = read(output, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            throw std::runtime_error("the meter simulator ended before it was ready (see its message above)");
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    const std::string expected = "ready " + path + "\n";
    // Only the prefix is compared, so output after the ready line does no harm.
    if (text.compare(0, expected.size(), expected) != 0) {
        throw std::runtime_error("the meter simulator said \"" + text + "\" instead of \"ready " + path +
                                 "\"");
    }
}

std::vector<std::string> MeterSim::LoggedFrames() const {
    std::vector<std::string> frames;
    std::ifstream log(logPath);
    // A log that does not exist yet gives an empty list.
    for (std::string line; std::getline(log, line);) {
        frames.push_back(line);
    }
    return frames;
}

bool MeterSim::WaitForFrames(std::size_t count, std::chrono::milliseconds timeout) const {
    const Clock::time_point deadline = Clock::now() + timeout;
    while (LoggedFrames().size() < count) {
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(PollInterval);
    }
    return true;
}

int MeterSim::Stop() {
    // A pid of 0 or below means the simulator was never started or was already stopped; returning
    // the saved status lets Discard follow an explicit Stop.
    if (pid <= 0) {
        return exitStatus;
    }
    kill(pid, SIGTERM);
    const Clock::time_point deadline = Clock::now() + StopDeadline;
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(PollInterval);
    }
    if (ended == 0) {
        // It ignored the request: a test must not hang on it.
        kill(pid, SIGKILL);
        ended = waitpid(pid, &status, 0);
    }
    // The result is -1 when waitpid did not report this child.
    exitStatus = ended == pid ? DecodeStatus(status) : -1;
    pid = -1;
    return exitStatus;
}

void MeterSim::Discard() {
    Stop();
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(folder, ignored);
}
