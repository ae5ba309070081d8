#include "report/RunReport.h"

#include "analysis/AnalysisReport.h"
#include "base/FileNameText.h"
#include "profile/GridModel.h"
#include "profile/ProfileColumns.h"

#include <cstdio>

namespace {

const std::string Separator = "   |   ";

// The digits at text[from, from + count) as a number; -1 if any is no digit.
int DigitsAt(const std::string& text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsPossible(const LocalDateTime& time) {
    return time.Month >= 1 && time.Month <= 12 && time.Day >= 1 &&
           time.Day <= DaysInMonth(time.Year, time.Month) && time.Hour <= 23 && time.Minute <= 59 &&
           time.Second <= 59;
}

bool IsProfileRow(const GridModel& grid, int row) {
    return row >= grid.FixedRows() && row < grid.RowCount();
}

std::string CellText(const GridModel& grid, int col, int row) {
    return col < grid.ColCount() ? grid.DisplayText(col, row) : std::string();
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
    const LocalDateTime time{DigitsAt(name, 0, 4),  DigitsAt(name, 5, 2),  DigitsAt(name, 8, 2),
                             DigitsAt(name, 11, 2), DigitsAt(name, 14, 2), DigitsAt(name, 17, 2)};
    if (time.Year < 0 || time.Hour < 0 || time.Minute < 0 || time.Second < 0 || !IsPossible(time))
        return std::nullopt;
    return time;
}

std::string ReportHeaderLine(const RunReport& report) {
    std::string line = report.ProgramName + Separator + "Run " + report.RunTime + Separator + "File " +
                       (report.CurveFileName.empty() ? "(not saved)" : report.CurveFileName);
    if (!report.ProfileName.empty())
        line += Separator + "Profile " + report.ProfileName;
    return line;
}

std::string ProfileName(const GridModel& grid, int row) {
    return IsProfileRow(grid, row) ? CellText(grid, 0, row) : std::string();
}

std::optional<ReportTable> ProfileSegmentsTable(const GridModel& grid, int row) {
    if (!IsProfileRow(grid, row))
        return std::nullopt;
    ReportTable table;
    table.Caption = "Profile " + ProfileName(grid, row);
    table.Rows = {{"Segment"}, {"Rate (℃/min)"}, {"Level (℃)"}, {"Time (min)"}};
    for (int segment = 1; segment <= SegmentCount; ++segment) {
        table.Rows[0].push_back(std::to_string(segment));
        table.Rows[1].push_back(CellText(grid, RateColumn(segment), row));
        table.Rows[2].push_back(CellText(grid, LevelColumn(segment), row));
        table.Rows[3].push_back(CellText(grid, TimeColumn(segment), row));
    }
    return table;
}

ReportTable AnalysisReportTable(const CurveAnalysis& analysis) {
    ReportTable table;
    table.Caption = "Analysis: " + ThresholdsText(analysis.Thresholds);
    std::vector<AnalysisRow> rows = AnalysisTableRows(analysis);
    AnalysisRow heads{"", {}};
    for (const auto& line : analysis.Lines)
        heads.Cells.push_back(line.Name);
    rows.insert(rows.begin(), heads);
    for (AnalysisRow& row : rows) {
        row.Cells.insert(row.Cells.begin(), std::move(row.Label));
        table.Rows.push_back(std::move(row.Cells));
    }
    // One figure for both lines: it belongs under the table, not in a line's column.
    const AnalysisRow difference = PeakDifferenceRow(analysis);
    table.Note = difference.Label + ": " + difference.Cells.front();
    return table;
}
