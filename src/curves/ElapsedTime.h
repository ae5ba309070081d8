#pragma once

// The chart's X of a recording tick: the elapsed seconds as a fraction of a day. The
// constant and the product are held in extended precision and the result rounded once
// to a double, so that saved curves carry the same X values tick for tick.
inline double DaysFromSeconds(double seconds) {
    constexpr long double DaysPerSecond = 1.0L / 86400.0L;
    return static_cast<double>(static_cast<long double>(seconds) * DaysPerSecond);
}

// A chart X (days) in whole milliseconds: the exact product x × 86,400,000 rounded once to the
// nearest integer (halves away from zero). Working it out in doubles, (x × 86400) × 1000, rounds
// twice and can land a millisecond off. Not-a-number and infinities stay as they are.
double MillisecondsOfDays(double days);
