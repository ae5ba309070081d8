#pragma once

#include <string>

// Temporary files of a save are ".~tg<pid>.<n>" in the target's folder: short, whatever the
// target's name, and recognisable by the process that wrote them, so that a later save can
// remove those whose writer no longer runs.
std::string TemporaryName(long processId, int attempt);

// The process id in a temporary file's name, or 0 for any other name.
long TemporaryNameWriter(const std::string& name);
