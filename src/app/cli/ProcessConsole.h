#pragma once

#include <string>
#include <vector>

// The program's arguments as UTF-8 texts, the form every path takes in the program. On Windows
// they are read from the wide command line: the narrow argv holds them in the system's code page,
// which has no room for a name outside it. Elsewhere they are argv as it stands.
class Utf8Arguments {
public:
    Utf8Arguments(int argc, char* argv[]);
    Utf8Arguments(const Utf8Arguments&) = delete;
    Utf8Arguments& operator=(const Utf8Arguments&) = delete;

    int& Count() { return count; }
    char** Values() { return pointers.data(); }

private:
    std::vector<std::string> texts;
    std::vector<char*> pointers;
    int count = 0;
};

// Windows: a window program has no console, so the command-line modes write to the console of
// the program that started them (cmd.exe, PowerShell), unless their output is redirected to a
// file or a pipe, which they keep. Their output is written as bytes, with no carriage return
// added before line ends. Nothing happens elsewhere.
void UseParentConsole();
