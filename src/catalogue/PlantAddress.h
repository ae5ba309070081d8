#pragma once

#include <optional>
#include <string>

class IniFile;

// Where the plant catalogue lives: the setting [Catalogue] Database=postgresql://USER@HOST:PORT/DBNAME.
// The password is never part of it: libpq finds it in the user's password file.
struct PlantAddress {
    std::string user;
    std::string host;
    int port = 0;
    std::string database;

    bool operator==(const PlantAddress& other) const {
        return user == other.user && host == other.host && port == other.port && database == other.database;
    }
};

// Reads the setting's value strictly; raises EConvertError naming the setting and what is wrong.
// A password in the value is refused without repeating it in the message.
PlantAddress ParsePlantAddress(const std::string& text);

// The address as the setting writes it, for messages; it never holds a password.
std::string PlantAddressText(const PlantAddress& address);

// The settings' [Catalogue] Database=, read strictly; nothing when it is not set (the runs stay on the
// station). Raises EConvertError for a malformed value.
std::optional<PlantAddress> ReadPlantAddress(const IniFile& settings);
