/*
 * Forks so that body runs in a child whose rights can be dropped without changing the test
 * process, then hands back the child's exit code.
 */
#include "support/AsNobody.h"

#include <grp.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

int RunAsNobody(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("cannot start a process without root's rights");
    if (child == 0) {
        // Groups and gid change first, because after setuid the child no longer may change them.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(NobodyId) != 0 || setuid(NobodyId) != 0))
            _exit(250);
        try {
            _exit(body());
        } catch (...) {
            _exit(251);
        }
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        throw std::runtime_error("the process without root's rights ended abnormally");
    return WEXITSTATUS(status);
}
