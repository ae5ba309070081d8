// Loads arbitrary bytes as a profile table file. Errors of the program's exception family are the
// reader's answer to bad input; anything else (a crash, a sanitizer report, another exception) is a
// fault. A table that loads must also save and load again to the very same file.
#include "base/Exception.h"
#include "profile/GridFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GridModel grid;
    try {
        LoadGridFileBytes(grid, std::string(reinterpret_cast<const char*>(data), size), "fuzz.dt");
    } catch (const Exception&) {
        return 0;
    }
    // Whatever was loaded is valid text and must be written and read back unchanged.
    const std::string first = GridFileBytes(grid);
    GridModel reloaded;
    LoadGridFileBytes(reloaded, first, "first.dt");
    if (GridFileBytes(reloaded) != first) {
        std::fprintf(stderr, "a loaded table does not save and load to the same file\n");
        std::abort();
    }
    return 0;
}
