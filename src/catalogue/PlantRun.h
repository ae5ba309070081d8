#pragma once

#include <optional>
#include <string>

struct CatalogueEntry;

// One finished run as the plant catalogue keeps it: what its filters and trend read, what --runs prints
// of it, and the run file's bytes.
struct PlantRun {
    std::string station;
    std::string fileName; // the run file's name in the station's runs/ folder, without a folder
    std::string start;    // local time, "2026-12-13T17:14:00"
    double durationS = 0;
    std::string profile;
    std::string operatorName;
    std::string board;
    std::string job;
    std::string note;
    std::string norm;
    std::optional<std::string> verdict; // none where no norm applies
    std::optional<double> windowIndex;
    std::string runJson; // its object of --runs --json, the per-line figures included
    std::string runText; // its line of --runs
    std::string fileBytes;
};

PlantRun PlantRunOf(const CatalogueEntry& entry, const std::string& fileBytes);
