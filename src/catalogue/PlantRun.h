#pragma once

#include <optional>
#include <string>

// One finished run as the plant catalogue keeps it: the station's catalogue row and the run file's bytes.
struct PlantRun {
    std::string station;
    std::string fileName; // the run file's name in the station's runs/ folder, without a folder
    std::string start;    // ISO 8601 local time, "2026-12-13T17:14:00"
    double durationS = 0;
    std::string profile;
    std::string operatorName;
    std::string board;
    std::string job;
    std::string note;
    std::string norm;
    std::optional<std::string> verdict; // none where no norm applies
    std::optional<double> windowIndex;
    std::string linesJson = "[]"; // the per-line figures, the JSON array that --runs prints as "lines"
    std::string fileBytes;
};
