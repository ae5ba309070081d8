// Arbitrary bytes as the settings file: the three chart settings and the port map are read,
// written and read back. What was written must read back, and every other section must keep
// exactly the keys and values it had.
#include "base/IniFile.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The names of the file's "[Name]" lines, as the reader would take them, in lower case.
std::set<std::string> SectionNames(const std::string& bytes) {
    std::set<std::string> names;
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        std::size_t end = bytes.find('\n', begin);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(begin, end - begin);
        const std::size_t open = line.find_first_not_of(" \t\r");
        if (open != std::string::npos && line[open] == '[') {
            const std::string inside = line.substr(open + 1, line.find(']', open) - open - 1);
            const std::size_t first = inside.find_first_not_of(" \t\r");
            const std::size_t last = inside.find_last_not_of(" \t\r");
            names.insert(first == std::string::npos ? "" : Lower(inside.substr(first, last - first + 1)));
        }
        begin = end + 1;
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // In memory where the system offers it: every write is synced to its disk.
    static const std::string path = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                    "/settings_file_fuzzer." + std::to_string(::getpid()) + ".INI";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    IniFile settings(path);
    const int xMax = settings.ReadInteger("Set", "XMax", 6);
    settings.ReadInteger("Set", "YMax", 400);
    settings.ReadSection("Ports");
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> others;
    for (const std::string& name : SectionNames(bytes))
        if (name != "set")
            others.emplace_back(name, settings.ReadSection(name));

    settings.WriteInteger("Set", "XMax", xMax + 1);
    settings.WriteInteger("Set", "YMax", -7);
    settings.WriteInteger("Set", "LineWidth", 3);
    if (settings.ReadInteger("Set", "XMax", 0) != xMax + 1 || settings.ReadInteger("Set", "YMax", 0) != -7 ||
        settings.ReadInteger("Set", "LineWidth", 0) != 3)
        Fail("a written setting does not read back");
    for (const auto& [name, keys] : others)
        if (settings.ReadSection(name) != keys)
            Fail("writing the settings changed another section");
    return 0;
}
