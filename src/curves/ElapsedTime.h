#pragma once

// The chart's X of a recording tick: the elapsed seconds as a fraction of a day. The
// constant and the product are held in extended precision and the result rounded once
// to a double, so that saved curves carry the same X values tick for tick.
inline double DaysFromSeconds(double seconds) {
    constexpr long double DaysPerSecond = 1.0L / 86400.0L;
    return static_cast<double>(static_cast<long double>(seconds) * DaysPerSecond);
}
