/*
 * Lets the command-line modes work from a Windows window program. Utf8Arguments rebuilds the
 * arguments as UTF-8 from the wide command line, and UseParentConsole points stdout and stderr at
 * the parent's console when they lead nowhere. Elsewhere the arguments pass through unchanged and
 * UseParentConsole does nothing.
 */
#include "app/cli/ProcessConsole.h"

#ifdef _WIN32
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <memory>

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace {

#ifdef _WIN32

std::string Utf8(const wchar_t* text) {
    // The first call asks for the UTF-8 size including the terminating zero (length -1), the
    // second fills the buffer, and pop_back drops that zero.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? static_cast<std::size_t>(size) : 1u, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();
    return utf8;
}

std::vector<std::string> ArgumentTexts(int argc, char* argv[]) {
    int wideCount = 0;
    const std::unique_ptr<wchar_t*, decltype(&LocalFree)> wide(
        CommandLineToArgvW(GetCommandLineW(), &wideCount), &LocalFree);
    // Falls back to the narrow argv when the wide line cannot be split or yields a different
    // count, so the texts always match argc.
    if (wide == nullptr || wideCount != argc)
        return {argv, argv + argc};
    std::vector<std::string> texts;
    for (int i = 0; i < wideCount; ++i)
        texts.push_back(Utf8(wide.get()[i]));
    return texts;
}

bool GoesSomewhere(DWORD stream) {
    const HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

#else

std::vector<std::string> ArgumentTexts(int argc, char* argv[]) {
    return {argv, argv + argc};
}

#endif

} // namespace

// The pointers are taken only after texts is complete, since growing it would move the strings;
// the final nullptr mirrors argv[argc].
Utf8Arguments::Utf8Arguments(int argc, char* argv[]) : texts(ArgumentTexts(argc, argv)), count(argc) {
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
}

void UseParentConsole() {
#ifdef _WIN32
    const bool outputKept = GoesSomewhere(STD_OUTPUT_HANDLE);
    const bool errorsKept = GoesSomewhere(STD_ERROR_HANDLE);
    // Attaches only when a stream has no target, and reopens only that stream, so a redirected one
    // keeps its file or pipe.
    if (!(outputKept && errorsKept) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!outputKept)
            std::freopen("CONOUT$", "w", stdout);
        if (!errorsKept)
            std::freopen("CONOUT$", "w", stderr);
    }
    // The bytes go out as the modes write them, as on Linux: the C library's text mode would
    // put a carriage return before every line end of the JSON and the tables.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}
