/*
 * Composes the run report's texts: the header line, the profile segment table, the analysis table,
 * and the start time read from an archive file name. Grid cells and analysis figures go in as they
 * stand, while labels and captions stay patterns that are translated.
 */
#include "report/RunReport.h"

#include "analysis/AnalysisReport.h"
#include "base/FileNameText.h"
#include "profile/GridModel.h"
#include "profile/ProfileColumns.h"

#include <cstdio>

namespace {

// The digits at text[from, from + count) as a number; -1 if any is no digit.
int DigitsAt(const std::string& text, std::size_t from, std::size_t count) {
    // For example, "2024" read from 0 for 4 digits gives 2024, and "20a4" gives -1.
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool IsLeapYear(int year) {
    // By the Gregorian rule, 2024 and 2000 are leap years and 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsPossible(const LocalDateTime& time) {
    // The month range is checked before DaysInMonth, which indexes its table by month - 1; the &&
    // chain stops before that index can be bad.
    return time.Month >= 1 && time.Month <= 12 && time.Day >= 1 &&
           time.Day <= DaysInMonth(time.Year, time.Month) && time.Hour <= 23 && time.Minute <= 59 &&
           time.Second <= 59;
}

bool IsProfileRow(const GridModel& grid, int row) {
    return row >= grid.FixedRows() && row < grid.RowCount();
}

std::string CellText(const GridModel& grid, int col, int row) {
    // A column past the grid's column count gives an empty cell.
    return col < grid.ColCount() ? grid.DisplayText(col, row) : std::string();
}

// The row's label, translated, then its figures as they stand.
std::vector<TextPattern> LabelledCells(const AnalysisRow& row) {
    std::vector<TextPattern> cells{{row.Label, {}}};
    for (const std::string& cell : row.Cells)
        cells.push_back(AsItStands(cell));
    return cells;
}

} // namespace

std::string DateTimeText(const LocalDateTime& time) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.Year, time.Month, time.Day,
                  time.Hour, time.Minute, time.Second);
    return text;
}

std::optional<LocalDateTime> ArchiveRunStart(const std::string& path) {
    const std::string name(FileNameOf(path));
    // YYYY-MM-DD_HH-MM-SS.Ps
    if (name.size() != 22 || name.compare(19, 3, ".Ps") != 0 || name[4] != '-' || name[7] != '-' ||
        name[10] != '_' || name[13] != '-' || name[16] != '-')
        return std::nullopt;
    // The length of 22 and the fixed separators admit only the bare name, so a second run's "_2"
    // name is longer and gives none.
    const LocalDateTime time{DigitsAt(name, 0, 4),  DigitsAt(name, 5, 2),  DigitsAt(name, 8, 2),
                             DigitsAt(name, 11, 2), DigitsAt(name, 14, 2), DigitsAt(name, 17, 2)};
    // IsPossible bounds these fields only from above, so DigitsAt's -1 is caught here; month and
    // day fail IsPossible's lower bounds. "2023-02-29_10-00-00.Ps" gives none, since 2023 is no
    // leap year.
    if (time.Year < 0 || time.Hour < 0 || time.Minute < 0 || time.Second < 0 || !IsPossible(time))
        return std::nullopt;
    return time;
}

TextPattern ReportHeaderLine(const RunReport& report) {
    const bool saved = !report.CurveFileName.empty();
    const bool profile = !report.ProfileName.empty();
    // The file and the profile follow the run time only when present, so the profile is %4 with a
    // file and %3 without.
    std::vector<std::string> arguments{report.ProgramName, report.RunTime};
    if (saved)
        arguments.push_back(report.CurveFileName);
    if (profile)
        arguments.push_back(report.ProfileName);
    if (saved && profile)
        return {UiText("RunReport", "%1   |   Run %2   |   File %3   |   Profile %4"), arguments};
    if (saved)
        return {UiText("RunReport", "%1   |   Run %2   |   File %3"), arguments};
    if (profile)
        return {UiText("RunReport", "%1   |   Run %2   |   File (not saved)   |   Profile %3"), arguments};
    return {UiText("RunReport", "%1   |   Run %2   |   File (not saved)"), arguments};
}

std::string ProfileName(const GridModel& grid, int row) {
    return IsProfileRow(grid, row) ? CellText(grid, 0, row) : std::string();
}

std::optional<ReportTable> ProfileSegmentsTable(const GridModel& grid, int row) {
    if (!IsProfileRow(grid, row))
        return std::nullopt;
    // Rows 0 to 3 hold the segment numbers, rates, levels and times, each starting with its
    // translated label.
    ReportTable table{{UiText("RunReport", "Profile %1"), {ProfileName(grid, row)}},
                      {{{UiText("RunReport", "Segment"), {}}},
                       {{UiText("RunReport", "Rate (℃/min)"), {}}},
                       {{UiText("RunReport", "Level (℃)"), {}}},
                       {{UiText("RunReport", "Time (min)"), {}}}},
                      std::nullopt};
    // RateColumn, LevelColumn and TimeColumn give each segment's grid columns, which are read in
    // the profile row.
    for (int segment = 1; segment <= SegmentCount; ++segment) {
        table.Rows[0].push_back(AsItStands(std::to_string(segment)));
        table.Rows[1].push_back(AsItStands(CellText(grid, RateColumn(segment), row)));
        table.Rows[2].push_back(AsItStands(CellText(grid, LevelColumn(segment), row)));
        table.Rows[3].push_back(AsItStands(CellText(grid, TimeColumn(segment), row)));
    }
    return table;
}

ReportTable AnalysisReportTable(const CurveAnalysis& analysis) {
    // One figure for both lines: it belongs under the table, not in a line's column.
    ReportTable table{{UiText("RunReport", "Analysis: Liquidus %1 ℃, soak %2 to %3 ℃, slope window %4 s"),
                       ThresholdNumbers(analysis.Thresholds)},
                      {{AsItStands("")}},
                      TextPattern{UiText("RunReport", "Peak difference (Line1 - Line2) (℃): %1"),
                                  {PeakDifferenceRow(analysis).Cells.front()}}};
    // Row 0 begins with an empty corner cell and then names each line.
    for (const auto& line : analysis.Lines)
        table.Rows[0].push_back(AsItStands(line.Name));
    // Each figure row is its translated label followed by a cell per line.
    for (const AnalysisRow& row : AnalysisTableRows(analysis))
        table.Rows.push_back(LabelledCells(row));
    return table;
}
