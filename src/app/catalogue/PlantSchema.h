#pragma once

#include <QStringList>
#include <vector>

class QSqlDatabase;

// The plant catalogue's schema: the upgrade steps of PlantSchema.sql, step N turning version N-1
// into version N.
std::vector<QStringList> PlantSchemaSteps();
int PlantSchemaVersion();

// Brings the database to targetVersion (by default the program's own): creates the tables where there
// are none, runs the missing upgrade steps in one transaction that also records the new version, and
// refuses a database of a newer version (PlantError NewerSchema) without writing to it. Concurrent
// stations wait for each other on an advisory lock. Raises PlantError.
void PreparePlantSchema(QSqlDatabase& database, int targetVersion = PlantSchemaVersion());
