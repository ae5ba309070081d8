#pragma once

#include <functional>

struct PlantRun;
class QSqlDatabase;

// The moments of an upload at which a test stops it, to cut the connection there.
enum class PlantUploadStage { BeforeCommit };
using PlantUploadPause = std::function<void(PlantUploadStage)>;

// Writes the run's row and file into the plant database in one transaction, replacing the row of the
// same station and file name: a run sent again after an uncertain end stays one row. Raises PlantError.
void UploadPlantRun(QSqlDatabase& database, const PlantRun& run, const PlantUploadPause& pause = {});
