#pragma once

#include <QStringList>

#include <vector>

// The catalogue database's schema: its version (SQLite's user_version) and the statements that bring
// a database of each older version, 0 being an empty file, up to it.
constexpr int CatalogueSchemaVersion = 1;

// The statements that bring a database of that version to the next one.
QStringList CatalogueUpgradeStep(int fromVersion);

// The run table's columns in the order RunCatalogue writes and reads them: the run, its info, the
// verdict, then per line ("l1_", "l2_") its name, points and the figures under their "--analyze" names.
const QStringList& CatalogueRunColumns();
// The lines a row holds (the chart's channels).
constexpr int CatalogueLineCount = 2;

// The run table's secondary indexes, each with its columns.
struct CatalogueIndex {
    QString Name;
    QString Columns;
};
const std::vector<CatalogueIndex>& CatalogueIndexes();
// The statements that make the indexes that are missing: a first catalogue is written without them
// and makes them at its end, so an opening that may write runs these to finish a killed one.
QStringList CatalogueIndexStatements();
