#pragma once

#include <cstddef>
#include <string>

// Where in a file a reading error lies, put before the error's own words:
// "<path>, line <n>: <message>", or "<path>: <message>" when the line is not known (0). The one
// place that formats it, for every file the program reads.
std::string AtFileLine(const std::string& path, std::size_t lineNumber, const std::string& message);
