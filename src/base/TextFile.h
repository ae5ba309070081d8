#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Whole-file reads and writes by UTF-8 path. Failures raise EFileError naming the path.

// "Cannot open file <path>" when the file cannot be opened (also for a folder), with
// ": it is not a regular file" for a FIFO, a device or a socket (never read, as they may
// block or never end); "Cannot read file <path>" when reading fails part of the way.
std::string ReadWholeFile(const std::string& path);

// Reads the file block by block (at most FileBlockSize bytes each), handing every block to
// consume, which returns false to read no further: a large file is never held whole. Fails
// as ReadWholeFile does, before or between blocks.
constexpr std::size_t FileBlockSize = 256 * 1024;
void ReadFileInBlocks(const std::string& path, const std::function<bool(std::string_view)>& consume);

// Writes the text to a new file beside the target and renames it over the target only
// once everything is on disk, so a failed write never damages an existing file. A link at
// path is followed: the file it points to is replaced (in its own folder) and keeps its
// permission bits. An existing file that this process may not write is refused, as opening
// it for writing would be. The temporary file has a short name of its own (a long target
// name still fits), and temporary files left in the folder by processes that no longer run
// are removed.
// A FIFO, a device or a socket at path (or where its links lead) is refused and left as it is.
// "Cannot create file <path>" when the file cannot be created or replaced (": it is not a
// regular file" for a FIFO, a device or a socket),
// "Cannot write file <path>" when writing fails part of the way; both followed by the
// system's reason (": No space left on device") where the system gave one.
void ReplaceFileContents(const std::string& path, std::string_view text);
