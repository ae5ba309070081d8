#pragma once

#include "profile/GridModel.h"

#include <string>

// The text that the table file's About key carries after the format version.
extern const char* const GridFileWriterDescription;

// Writes the whole grid to the table file (code page 936), replacing the file only once the new
// one is complete. Line breaks in texts are written as the grid's export tag, so that no text can
// split a line of the file. Returns true; a file that cannot be created or written raises EFileError naming
// it, and the old file stays as it was.
bool SaveGridFile(const GridModel& grid, const std::string& fileName);

// The bytes that SaveGridFile writes for the grid.
std::string GridFileBytes(const GridModel& grid);

// Reads a table file back into the grid, replacing everything in it; files of older format versions
// are understood. A cell beyond the column or row count that the file declares widens the grid to
// hold it, so that every cell the file holds is read. Returns false, leaving the grid unchanged, when the
// file is missing or cannot be read. A typed value that does not convert, or a column or row flag whose key
// is no number, raises EConvertError naming the file, the line's number, the section, the line and the text;
// the grid keeps what was applied before it. A count out of range raises ERangeError naming the file, the
// line's number and the key.
bool LoadGridFile(GridModel& grid, const std::string& fileName);

// As LoadGridFile, on the bytes of a file already read; fileName only names the file in errors.
void LoadGridFileBytes(GridModel& grid, const std::string& bytes, const std::string& fileName);

// Keeps a table file that could not be loaded as path + ".bad", or ".bad.1", ".bad.2"... when older
// copies are there (they are never replaced), so that the next save does not overwrite the operator's
// table with a partly loaded grid. Does nothing when the file is missing; raises EFileError naming the
// file when it cannot be renamed.
void KeepUnreadableTableFile(const std::string& path);
