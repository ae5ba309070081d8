/*
 * Builds the status texts of a profile transfer. Missing or refused columns are sorted and grouped
 * by segment into one sentence. The done texts pick the singular or plural pattern and fill it
 * with the row or the trimmed line name.
 */
#include "profile/TransferReport.h"

#include <algorithm>

namespace {

// "segment 1 (rate), segment 3 (level, time)", in segment order.
std::string NameColumns(std::vector<int> columns) {
    // The kind's value from ValueKindOfColumn indexes this table in the order rate, level, time.
    static const char* const kinds[] = {"rate", "level", "time"};
    std::sort(columns.begin(), columns.end());
    std::string names;
    int segment = 0;
    for (const int column : columns) {
        const int thisSegment = SegmentOfColumn(column);
        // A new segment closes the previous group and opens its own, while another column of the
        // same segment only adds its kind after a comma; that is how "segment 1 (rate), segment 3
        // (level, time)" comes out.
        if (thisSegment != segment) {
            if (segment != 0)
                names += "), ";
            names += "segment " + std::to_string(thisSegment) + " (";
            segment = thisSegment;
        } else {
            names += ", ";
        }
        names += kinds[static_cast<int>(ValueKindOfColumn(column))];
    }
    // Closes the last group; MissingText returns before calling this with an empty list.
    return names + ")";
}

std::string MissingText(const char* verb, const std::vector<int>& columns) {
    if (columns.empty())
        return {};
    return std::string("The meter did not ") + verb + " " + std::to_string(columns.size()) + " of the " +
           std::to_string(TransferStepCount) + " values: " + NameColumns(columns) + ".";
}

} // namespace

std::string DownloadRefusalText(const std::vector<int>& refusedColumns) {
    return MissingText("accept", refusedColumns);
}

std::string UploadMissingText(const std::vector<int>& missingColumns) {
    // All 24 missing means no reply came at all, told in one short sentence without a list of
    // values.
    if (missingColumns.size() == static_cast<std::size_t>(TransferStepCount))
        return "The meter did not answer";
    return MissingText("send", missingColumns);
}

TextPattern DownloadDoneText(const std::string& lineName, int row, int segments) {
    // Only spaces are trimmed; an all-blank name counts as none and gives the row form of the
    // text.
    const auto first = lineName.find_first_not_of(' ');
    const std::string name =
        first == std::string::npos ? "" : lineName.substr(first, lineName.find_last_not_of(' ') - first + 1);
    const std::string count = std::to_string(segments);
    if (name.empty())
        return {segments == 1
                    ? UiText("TransferReport", "The profile of row %1 sent to the meter: %2 segment")
                    : UiText("TransferReport", "The profile of row %1 sent to the meter: %2 segments"),
                {std::to_string(row), count}};
    return {segments == 1 ? UiText("TransferReport", "Profile '%1' sent to the meter: %2 segment")
                          : UiText("TransferReport", "Profile '%1' sent to the meter: %2 segments"),
            {name, count}};
}

TextPattern UploadDoneText(int row) {
    return {UiText("TransferReport", "Read the meter's profile into row %1"), {std::to_string(row)}};
}
