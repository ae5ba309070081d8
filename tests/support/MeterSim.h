#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

// Runs the meter simulator for one test or benchmark: a private folder holds its link to the simulated
// line and its frame log. The constructor returns once the simulator answers requests; the destructor
// stops it and removes the folder.
class MeterSim {
public:
    // Serves a real terminal device (such as a pseudo-terminal slave opened by the test) instead of
    // creating its own pseudo-terminal.
    struct Device {
        std::string path;
    };

    // Makes its link at the given path (such as the path of a simulator that ended, to stand
    // for a meter plugged in again) instead of in its private folder.
    struct Link {
        std::string path;
    };

    explicit MeterSim(const std::vector<std::string>& extraArgs = {});
    MeterSim(const Device& device, const std::vector<std::string>& extraArgs);
    MeterSim(const Link& link, const std::vector<std::string>& extraArgs);
    ~MeterSim();
    MeterSim(const MeterSim&) = delete;
    MeterSim& operator=(const MeterSim&) = delete;

    // The path the program opens: the simulator's link, or the device it serves.
    const std::string& Path() const { return path; }
    const std::string& LogPath() const { return logPath; }

    // The frames received so far, as logged: uppercase hex bytes separated by blanks.
    std::vector<std::string> LoggedFrames() const;
    // True once at least count frames were logged; false if the timeout passes first.
    bool WaitForFrames(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    // Sends SIGTERM and waits; returns the exit status, or 128 + the signal that ended it.
    int Stop();

private:
    void Start(const std::vector<std::string>& lineArgs, const std::vector<std::string>& extraArgs);
    void WaitUntilReady(int output);
    void Discard();

    std::string folder;
    std::string path;
    std::string logPath;
    pid_t pid = -1;
    int exitStatus = -1;
};
