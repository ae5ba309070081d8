/*
 * Gives the profile tests a throwaway folder, whole-file byte reads and writes, and the path of a
 * data file under TEST_DATA_DIR.
 */
#pragma once

#include "support/UniqueFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

// A fresh folder for one test's files, removed with everything in it when the test ends.
class TempFolder {
public:
    TempFolder() { path = CreateUniqueFolder("profile-test-"); }
    ~TempFolder() {
        std::error_code error;
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(path, error);
    }
    // Copying is deleted so that only one object removes the folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const std::string& name) const { return (path / name).string(); }
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot open " + path);
    // Binary mode with istreambuf_iterator reads every byte, carriage returns included, so file
    // comparisons are exact.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    // The state is checked after the write, so a failed open and a failed write both throw.
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

inline std::string DataFile(const std::string& name) {
    return std::string(TEST_DATA_DIR) + "/" + name;
}
