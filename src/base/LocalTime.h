#pragma once

#include <ctime>

// The local calendar time of a moment, as localtime gives it, without its shared buffer (the
// archive and the catalogue's worker threads call it at once).
std::tm LocalTime(std::time_t time);
