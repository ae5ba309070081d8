/*
 * Builds the operator's message for a serial device that would not open on POSIX systems.
 * DescribeOpenFailure starts from the system's error text; for a permission error it adds the
 * group that owns the device and the command to join it, and for a busy device it adds the
 * processes found holding it, from their open descriptors in /proc and from UUCP-style lock files,
 * each named from its /proc comm entry.
 */
#include "meter/PortAccess.h"

#include "meter/SerialDevice.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <set>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

std::string OwningGroup(const std::string& device) {
    struct stat status {};
    if (stat(device.c_str(), &status) != 0)
        return {};
    const group* owner = getgrgid(status.st_gid);
    // getgrgid gives null for a group id that has no entry; the bare number still tells the
    // operator which group to join.
    return owner != nullptr ? owner->gr_name : std::to_string(status.st_gid);
}

std::string PermissionHint(const std::string& device) {
    const std::string group = OwningGroup(device);
    // When stat fails there is no group to name, so only the device is added.
    if (group.empty())
        return " on " + device;
    return " on " + device + ": add your user to the group " + group + " (sudo usermod -aG " + group +
           " $USER) and log in again";
}

// The process named in a UUCP-style lock file (/var/lock/LCK..ttyUSB0), which programs such as
// terminal emulators leave while they hold a port; 0 when there is none.
pid_t LockFileHolder(const std::string& device) {
    const std::string name = "LCK.." + fs::path(device).filename().string();
    for (const char* folder : {"/run/lock/", "/var/lock/"}) {
        std::ifstream lock(folder + name);
        long pid = 0;
        // A missing lock file, or one whose text is not a positive number, moves on to the next
        // folder; the first folder with a usable number wins.
        if (lock >> pid && pid > 0)
            return static_cast<pid_t>(pid);
    }
    return 0;
}

// The processes that have the device open, as far as /proc lets this user see.
std::set<pid_t> OpenFileHolders(const std::string& device) {
    std::set<pid_t> holders;
    std::error_code error;
    // Descriptor links in /proc point at resolved paths, so the device is resolved too, letting a
    // symlinked name match; a path that cannot be resolved gives no holders.
    const fs::path target = fs::canonical(device, error);
    if (error)
        return holders;
    for (const auto& process : fs::directory_iterator("/proc", error)) {
        const std::string name = process.path().filename().string();
        // Only all-digit entries of /proc are processes; others are skipped.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code unreadable;
        // The fd folder of another user's process is unreadable; the error code leaves the loop
        // empty instead of throwing.
        for (const auto& fd : fs::directory_iterator(process.path() / "fd", unreadable)) {
            std::error_code gone;
            if (fs::read_symlink(fd.path(), gone) == target) {
                holders.insert(static_cast<pid_t>(std::stol(name)));
                break;
            }
        }
    }
    return holders;
}

std::string ProgramName(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name.empty() ? "a program" : name;
}

std::string BusyHint(const std::string& device) {
    std::set<pid_t> holders = OpenFileHolders(device);
    // The set merges a lock-file holder that also has the device open, so each process is listed
    // once.
    if (const pid_t locker = LockFileHolder(device); locker != 0)
        holders.insert(locker);
    std::string text;
    for (const pid_t pid : holders)
        text += (text.empty() ? ": held by " : ", ") + ProgramName(pid) + " (process " + std::to_string(pid) +
                ")";
    return text;
}

} // namespace

std::string DescribeOpenFailure(const std::string& device, std::uint32_t systemErrorCode) {
    const std::string reason = SerialDevice::ErrorText(systemErrorCode);
    // Only permission and busy errors get a hint; EPERM is treated like EACCES.
    switch (systemErrorCode) {
    case EACCES:
    case EPERM:
        return reason + PermissionHint(device);
    case EBUSY:
        return reason + BusyHint(device);
    default:
        return reason;
    }
}
