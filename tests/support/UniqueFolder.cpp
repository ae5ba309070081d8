/*
 * Creates a fresh folder in the system's temporary folder by trying random names until
 * create_directory makes one. The generator is seeded once and shared by every call. A name
 * already taken costs one of the 100 attempts; any other error ends the search at once.
 */
#include "support/UniqueFolder.h"

#include <random>
#include <stdexcept>
#include <system_error>

std::filesystem::path CreateUniqueFolder(const std::string& prefix) {
    static std::mt19937_64 random{std::random_device{}()};
    const std::filesystem::path parent = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = parent / (prefix + std::to_string(random() % 1000000000));
        std::error_code error;
        // False with no error means the name was taken: try another.
        if (std::filesystem::create_directory(candidate, error))
            return candidate;
        if (error)
            throw std::runtime_error("cannot create a folder in " + parent.string() + ": " + error.message());
    }
    throw std::runtime_error("cannot find a free folder name in " + parent.string());
}
