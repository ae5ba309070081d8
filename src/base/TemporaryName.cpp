/*
 * Builds and parses temporary names made of the prefix, the writer's process id, a dot and an
 * attempt number.
 */
#include "base/TemporaryName.h"

#include <cstdlib>

namespace {

const std::string TemporaryPrefix = ".~tg";

} // namespace

std::string TemporaryName(long processId, int attempt) {
    return TemporaryPrefix + std::to_string(processId) + "." + std::to_string(attempt);
}

long TemporaryNameWriter(const std::string& name) {
    if (name.compare(0, TemporaryPrefix.size(), TemporaryPrefix) != 0)
        return 0;
    const char* digits = name.c_str() + TemporaryPrefix.size();
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    // Refuses the sign or blanks that strtol would skip, a missing dot and a non-positive id;
    // ".~tg-5.1" gives 0.
    if (end == digits || *digits < '0' || *digits > '9' || *end != '.' || pid <= 0)
        return 0;
    for (const char* digit = end + 1; *digit != '\0'; ++digit)
        if (*digit < '0' || *digit > '9')
            return 0;
    // An empty attempt, as in ".~tg42.", gives 0.
    return end[1] != '\0' ? pid : 0;
}
