#pragma once

#include <memory>
#include <string>

// One running instance per settings file: two windows on the same files would each save
// their own stale table over the other's at exit. The lock is an exclusive lock on a file
// (the settings file's path + ".lock") that holds the owner's process id; the system
// releases it when the process ends, however it ends, so a crash never leaves it stale.
class InstanceLock {
public:
    enum class Outcome {
        Held,        // this process now holds the lock
        HeldByOther, // another process holds it: do not run
        Unavailable, // no lock file can be made there (a read-only folder): run unguarded
    };

    // Tries once, without waiting. OtherProcessId tells the holder when the outcome is
    // HeldByOther (0 when it cannot be read).
    explicit InstanceLock(const std::string& lockPath);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Outcome Result() const { return outcome; }
    long OtherProcessId() const { return otherProcessId; }

    static std::string PathFor(const std::string& settingsPath) { return settingsPath + ".lock"; }

private:
    int fd = -1;
    Outcome outcome = Outcome::Unavailable;
    long otherProcessId = 0;
};
