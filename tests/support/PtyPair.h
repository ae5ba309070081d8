#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

// A pseudo-terminal pair for serial tests: the code under test opens SlavePath() as its
// serial device, and the test plays the far end of the line on the master. The master is
// non-blocking; the destructor closes it.
class PtyPair {
public:
    // Raises std::runtime_error when no pseudo-terminal can be had.
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    int MasterFd() const { return master; }
    const std::string& SlavePath() const { return slavePath; }

    // Sends bytes down the line to whoever has the slave open (raises std::runtime_error
    // if they cannot all be written within a second).
    void WriteToMaster(const std::string& bytes) const;
    // Hangs up the line, as a pulled adapter does: whoever has the slave open sees a hang-up.
    // The master's other operations must not be used after it.
    void CloseMaster();
    // Reads what the slave side sent: returns once count bytes have come or the timeout has
    // passed, with what came.
    std::string ReadFromMaster(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    int master = -1;
    std::string slavePath;
};

// Checks condition until it holds or the timeout passes; returns its last result.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
