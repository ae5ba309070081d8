// Loads one curve file and prints the process's peak resident memory in KiB, so that a
// benchmark can weigh a load's peak against the points it keeps. Without a file it loads
// nothing and prints the peak of the bare process, which the benchmark subtracts.
#include "curves/ChartData.h"
#include "curves/CurveFile.h"

#include <sys/resource.h>

#include <cstdio>

int main(int argc, char** argv) {
    ChartData chart;
    if (argc > 1)
        LoadCurveFile(chart, argv[1]);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld %d\n", usage.ru_maxrss, chart.PointCount(0) + chart.PointCount(1));
    return 0;
}
