#pragma once

#include <string>

// What the operator tells about a run, and what the program records by itself, kept beside the run
// file in "<run file>.info": an INI file of one section "[Run]", UTF-8, replaced atomically. The run
// file and its info are the record; the catalogue is rebuilt from them.
struct RunInfo {
    std::string Operator;
    std::string Board; // board or serial number, often a barcode scanner's input
    std::string Job;
    std::string Note;
    std::string Profile; // the profile table's row at Run
    std::string Norm;    // the norm file's name in the norm folder; empty without one
    std::string Station; // [Station] Name= of the settings file, by default the computer's name

    bool operator==(const RunInfo& other) const {
        return Operator == other.Operator && Board == other.Board && Job == other.Job && Note == other.Note &&
               Profile == other.Profile && Norm == other.Norm && Station == other.Station;
    }
    bool operator!=(const RunInfo& other) const { return !(*this == other); }
};

// "<runFile>.info".
std::string RunInfoPath(const std::string& runFile);

// The info of the run: empty when it has no info file. A file that is there but cannot be read raises
// EFileError naming it.
RunInfo ReadRunInfo(const std::string& runFile);

// Replaces the run's info file atomically. Each value is stored without the white space at its ends (a
// scanner's Enter); line breaks inside a note are kept. Raises EFileError naming the file.
void WriteRunInfo(const std::string& runFile, const RunInfo& info);
