#pragma once

#include <filesystem>
#include <string>

// Creates a new, empty folder named prefix plus a random part in the system's temporary folder and
// returns its path; raises std::runtime_error when none can be made. Works where mkdtemp does not.
std::filesystem::path CreateUniqueFolder(const std::string& prefix);
