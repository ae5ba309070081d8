/*
 * Fills a local tm with each platform's reentrant form of localtime.
 */
#include "base/LocalTime.h"

std::tm LocalTime(std::time_t time) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &time);
#else
    localtime_r(&time, &local);
#endif
    return local;
}
