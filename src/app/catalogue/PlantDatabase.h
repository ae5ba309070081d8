#pragma once

#include "catalogue/PlantAddress.h"

#include <QString>

class QSqlDatabase;

// Opens the named connection (in the calling thread, which alone may use it) to the plant database
// through Qt's PostgreSQL driver. No password is handed over: libpq reads the user's password file
// itself. Connecting and each statement time out, so a slow or silent server never holds the caller
// for long. Raises PlantError.
QSqlDatabase OpenPlantDatabase(const PlantAddress& address, const QString& connectionName);

// Closes and forgets the named connection, as after a failure whose end is unknown.
void ClosePlantDatabase(const QString& connectionName);
