/*
 * Turns every cell pattern of a report table into its filled text, keeping the row structure, so
 * tests can compare whole tables as nested string vectors.
 */
#pragma once

#include "report/RunReport.h"

#include <string>
#include <vector>

using Rows = std::vector<std::vector<std::string>>;

// The table's cells as they read untranslated.
inline Rows FilledRows(const ReportTable& table) {
    Rows rows;
    for (const auto& row : table.Rows) {
        rows.emplace_back();
        for (const TextPattern& cell : row)
            rows.back().push_back(cell.Filled());
    }
    return rows;
}
