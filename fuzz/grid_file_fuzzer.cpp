// Loads arbitrary bytes as a profile table file. Errors of the program's exception family are the
// reader's answer to bad input; anything else (a crash, a sanitizer report, another exception) is a
// fault. A table that loads must also save and load again, and then keep saving to the same file.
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
    // Whatever was loaded is valid text and must save and load again. The first save may drop
    // what the format deliberately does not read back (a hidden row's remembered height); from
    // then on a table must save and load to the very same file.
    GridModel reloaded;
    LoadGridFileBytes(reloaded, GridFileBytes(grid), "first.dt");
    const std::string second = GridFileBytes(reloaded);
    GridModel again;
    LoadGridFileBytes(again, second, "second.dt");
    if (GridFileBytes(again) != second) {
        std::fprintf(stderr, "a loaded table does not save and load to the same file\n");
        std::abort();
    }
    return 0;
}
