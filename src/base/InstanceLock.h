#pragma once

#include <string>

// One running instance per settings file (per settings folder on POSIX systems): two windows
// on the same files would each save their own stale table over the other's at exit. The
// lock is held on something that cannot be swapped under the running program: the settings
// file's folder on POSIX systems (flock on the folder itself), and on Windows the lock file
// (the settings file's path + ".lock"), which is kept open so that it cannot be deleted or
// renamed. The lock file holds the owner's process id for the message the next instance
// shows, and is removed at a clean exit. The system releases the lock when the process
// ends, however it ends; a kill leaves the file behind, and the next start takes it over.
class InstanceLock {
public:
    enum class Outcome {
        Held,        // this process now holds the lock
        HeldByOther, // another process holds it: do not run
        Unavailable, // no lock is possible there (a read-only folder): run unguarded
        Refused,     // the lock cannot be taken for another reason (Reason says which): do not run
    };

    // Tries once, without waiting. OtherProcessId tells the holder when the outcome is
    // HeldByOther (0 when it cannot be read).
    explicit InstanceLock(const std::string& lockPath);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Outcome Result() const { return outcome; }
    long OtherProcessId() const { return otherProcessId; }
    // What could not be locked and the system's reason, when the outcome is Refused.
    const std::string& Reason() const { return reason; }

    static std::string PathFor(const std::string& settingsPath) { return settingsPath + ".lock"; }

private:
    std::string path;
    Outcome outcome = Outcome::Unavailable;
    long otherProcessId = 0;
    std::string reason;
#ifdef _WIN32
    void* handle = nullptr; // the open lock file
#else
    int folder = -1;            // the locked folder
    bool wroteLockFile = false; // the lock file is this process's, to remove at exit
#endif
};
