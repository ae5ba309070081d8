/*
 * Prefixes a reading error with its file, and with its line unless that number is 0.
 */
#include "base/FilePlace.h"

std::string AtFileLine(const std::string& path, std::size_t lineNumber, const std::string& message) {
    if (lineNumber == 0)
        return path + ": " + message;
    return path + ", line " + std::to_string(lineNumber) + ": " + message;
}
