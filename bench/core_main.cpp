/*
 * Runs every registered benchmark, then prints the ratio goals after them.
 */
#include "support/RatioReport.h"

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv);
}
