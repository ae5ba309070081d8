#pragma once

#include <string>

// Windows: the system's own words for an error code (GetLastError), in UTF-8, without the
// trailing full stop and line break ("The process cannot access the file because it is being
// used by another process"); "system error <code>" when the system has none.
std::string SystemMessage(unsigned long code);
