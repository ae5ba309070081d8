#pragma once

#include "base/TextPattern.h"

#include <optional>
#include <string>
#include <vector>

class GridModel;
struct CurveAnalysis;

// A table of texts for the report, each shown in the language in use; Rows[0] holds the column
// heads. The note, when there is one, stands under the table.
struct ReportTable {
    TextPattern Caption;
    std::vector<std::vector<TextPattern>> Rows;
    std::optional<TextPattern> Note;
};

// What the one-page run report says besides its chart.
struct RunReport {
    std::string ProgramName;
    std::string RunTime;       // as DateTimeText writes it
    std::string CurveFileName; // without its folder; empty for a recording not saved
    std::string ProfileName;   // the profile row's line name; empty when there is no profile
    std::vector<ReportTable> Tables;
};

struct LocalDateTime {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

// "YYYY-MM-DD HH:MM:SS".
std::string DateTimeText(const LocalDateTime& time);

// The local start time that a run archive file's name "YYYY-MM-DD_HH-MM-SS.Ps" records
// (the folder aside); none for any other name or an impossible date.
std::optional<LocalDateTime> ArchiveRunStart(const std::string& path);

// The report's first line: program name, run time, curve file and profile.
TextPattern ReportHeaderLine(const RunReport& report);

// The eight segments of the grid's profile row as a small table: a column per segment,
// the rows rate, level and time as the grid shows them; none when the row is no profile row.
std::optional<ReportTable> ProfileSegmentsTable(const GridModel& grid, int row);

// The analysis as a table: a column per line, a row per figure, the thresholds in its caption and
// the peak difference in its note.
ReportTable AnalysisReportTable(const CurveAnalysis& analysis);

// The line name of the grid's row; empty when the row is no profile row.
std::string ProfileName(const GridModel& grid, int row);
