#pragma once

#include <functional>

struct PlantRun;
class QSqlDatabase;

// Between the fields of search_key, so that a search never matches across two of them.
constexpr char16_t PlantSearchSeparator = 0x1f;

// The moments of an upload at which a test stops it, to cut the connection there.
enum class PlantUploadStage { BeforeCommit };
using PlantUploadPause = std::function<void(PlantUploadStage)>;

// Writes the run's row and file into the plant database in one transaction, replacing the row of the
// same station and file name: a run sent again after an uncertain end stays one row. Raises PlantError.
void UploadPlantRun(QSqlDatabase& database, const PlantRun& run, const PlantUploadPause& pause = {});
