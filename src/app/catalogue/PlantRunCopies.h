#pragma once

#include <QTemporaryDir>

#include <string>

// Other stations' runs as the window opens them: copies of the plant database's bytes in a temporary
// folder of their own, removed with it when the window ends (an overlay or the chart may still read
// them until then). Each copy gets a folder of its own, so that two stations' runs of the same name
// never meet and a copy in use is never written over.
class PlantRunCopies {
public:
    // The copy's path, under the run's own file name. Raises Exception when the name is no plain file
    // name (the database's texts come from other stations) or the copy cannot be written.
    std::string Write(const std::string& station, const std::string& fileName, const std::string& bytes);

private:
    QTemporaryDir folder;
    int written = 0;
};
