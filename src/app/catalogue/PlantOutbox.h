#pragma once

#include <QString>
#include <vector>

// The runs still to go to the plant catalogue: a table of the station's local SQLite catalogue file,
// one row a run file of runs/, so that a run waits there across restarts until the server has it. Its
// row and bytes are read from the files when it is sent: they are the record.
class PlantOutbox {
public:
    // Opens (and creates where missing) the table in the SQLite file, on a connection of the calling thread.
    PlantOutbox(const QString& catalogueFile, const QString& connectionName);
    ~PlantOutbox();
    PlantOutbox(const PlantOutbox&) = delete;
    PlantOutbox& operator=(const PlantOutbox&) = delete;

    struct Entry {
        QString fileName;
        qint64 queued; // tells a run from the same run put in again after it was read
    };
    // Puts the run in again when it waits already (its information changed meanwhile).
    void Add(const QString& fileName);
    // The waiting runs, oldest first.
    std::vector<Entry> Waiting() const;
    // Takes the run out, unless it was put in again after `sent` was read from the outbox.
    void Remove(const Entry& sent);
    int Count() const;

private:
    QString catalogueFile;
    QString connectionName;
};
