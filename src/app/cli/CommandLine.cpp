/*
 * Answers --help and --version and refuses any other option that starts with "--". The modes look
 * at the arguments first, so an option that reaches this point is one that no mode took.
 */
#include "app/cli/CommandLine.h"

#include "analysis/AnalyzeCommand.h"
#include "app/cli/CatalogueCommand.h"
#include "app/cli/ExportCommand.h"
#include "app/cli/PortCommand.h"

#include <iostream>
#include <string>

namespace {

std::string ProgramUsage() {
    return "usage: thermograph                   (the window)\n"
           "       thermograph --help | --version\n" +
           AnalyzeUsage() + ExportUsage() + PortUsage() + CatalogueUsage();
}

} // namespace

std::optional<int> RunProgramOption(int argc, char* argv[]) {
    // Scans every argument, not just the first. The first --help, --version or unknown "--" option
    // decides, and words without "--" are passed over.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help") {
            std::cout << ProgramUsage();
            return 0;
        }
        if (argument == "--version") {
            // THERMOGRAPH_VERSION must be a string literal, since it is joined to the text at
            // compile time.
            std::cout << "thermograph " THERMOGRAPH_VERSION "\n";
            return 0;
        }
        if (argument.rfind("--", 0) == 0) {
            std::cerr << "thermograph: unknown option " << argument << "\n" << ProgramUsage();
            return 2;
        }
    }
    return std::nullopt;
}
