#pragma once

#include <string>

// What the operator types for the next run. Operator and job usually stay the same from run to
// run; board and note are the run's own.
struct NextRunEntry {
    std::string Operator;
    std::string Board;
    std::string Job;
    std::string Note;
};
