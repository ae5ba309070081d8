#pragma once

#include "catalogue/PlantRun.h"

#include <QString>
#include <vector>

// The runs still to go to the plant catalogue: a table of the station's local SQLite catalogue file,
// one row a run file, so that a run waits there across restarts until the server has it. The row keeps
// the run's catalogue row; the file's bytes are read from runs/ when it is sent.
class PlantOutbox {
public:
    // Opens (and creates where missing) the table in the SQLite file, on a connection of the calling thread.
    PlantOutbox(const QString& catalogueFile, const QString& connectionName);
    ~PlantOutbox();
    PlantOutbox(const PlantOutbox&) = delete;
    PlantOutbox& operator=(const PlantOutbox&) = delete;

    // Puts the run in, replacing a waiting one of the same file (its information changed meanwhile).
    void Add(const PlantRun& run);
    struct Entry {
        PlantRun run;
        qint64 queued; // tells a run from one put in again after it was read
    };
    // The waiting runs, oldest first, without their bytes.
    std::vector<Entry> Waiting() const;
    // Takes the run out, unless it was put in again after `sent` was read from the outbox.
    void Remove(const Entry& sent);
    int Count() const;

private:
    QString catalogueFile;
    QString connectionName;
};
