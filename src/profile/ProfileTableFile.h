#pragma once

#include <string>

class GridModel;

// The profile table's file as the program keeps it: loaded at start when it is there, saved whole
// after changes and at close. A file that is there but could not be loaded (it raised, or could not be read)
// is kept aside at the next save (KeepUnreadableTableFile), so that a partly loaded table never silently
// replaces the operator's.
class ProfileTableFile {
public:
    explicit ProfileTableFile(std::string path);

    // Loads the file into the grid when it exists; what it raises names the file.
    void Load(GridModel& grid);
    // Saves a grid's file bytes (GridFileBytes): a snapshot taken on one thread may be saved on
    // another, one save at a time, after Load.
    void SaveBytes(const std::string& bytes);

private:
    const std::string path;
    bool unreadable = false;
};
