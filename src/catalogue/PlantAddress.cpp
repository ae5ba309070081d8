#include "catalogue/PlantAddress.h"

#include "base/Exception.h"
#include "base/IniFile.h"

#include <algorithm>
#include <cctype>

namespace {

const std::string scheme = "postgresql://";
const std::string settingName = "[Catalogue] Database";

// Never returns, so each check below can call it and carry on as though the value passed.
[[noreturn]] void Refuse(const std::string& text, const std::string& reason) {
    throw EConvertError("The setting " + settingName + "=" + text +
                        " is not postgresql://USER@HOST:PORT/DBNAME: " + reason);
}

// The cast keeps bytes above 127 from reaching isalnum as negative values, which it does not
// accept.
bool IsNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

bool IsName(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsNameCharacter);
}

} // namespace

PlantAddress ParsePlantAddress(const std::string& text) {
    if (text.compare(0, scheme.size(), scheme) != 0)
        Refuse(text, "it must begin with postgresql://");
    const std::string rest = text.substr(scheme.size());
    // The user ends at the first '@', so any later '@' lands in the host part and fails its name
    // check.
    const std::size_t at = rest.find('@');
    if (at == std::string::npos)
        Refuse(text, "the user is missing");
    const std::string user = rest.substr(0, at);
    // The message repeats only what precedes the password.
    if (user.find(':') != std::string::npos)
        throw EConvertError(
            "The setting " + settingName + " holds a password for the user " +
            user.substr(0, user.find(':')) +
            "; the password belongs in the password file (~/.pgpass), never in the settings file");
    // Reached only once the user holds no ':'. A user with a password therefore never gets to
    // Refuse, whose message would quote the whole setting, secret included.
    if (!IsName(user))
        Refuse(text,
               "the user \"" + user + "\" is empty or has characters other than letters, digits, _ - .");
    const std::string hostPortDatabase = rest.substr(at + 1);
    const std::size_t slash = hostPortDatabase.find('/');
    if (slash == std::string::npos)
        Refuse(text, "the database name is missing");
    const std::string hostPort = hostPortDatabase.substr(0, slash);
    const std::string database = hostPortDatabase.substr(slash + 1);
    const std::size_t colon = hostPort.rfind(':');
    if (colon == std::string::npos)
        Refuse(text, "the port is missing");
    const std::string host = hostPort.substr(0, colon);
    const std::string portText = hostPort.substr(colon + 1);
    if (!IsName(host))
        Refuse(text,
               "the host \"" + host + "\" is empty or has characters other than letters, digits, _ - .");
    // Allowing at most five digits keeps stoi from overflowing. The range test below then refuses
    // values such as 0 or 99999.
    if (portText.empty() || portText.size() > 5 ||
        !std::all_of(portText.begin(), portText.end(), [](char c) { return c >= '0' && c <= '9'; }))
        Refuse(text, "the port \"" + portText + "\" is not a number from 1 to 65535");
    const int port = std::stoi(portText);
    if (port < 1 || port > 65535)
        Refuse(text, "the port \"" + portText + "\" is not a number from 1 to 65535");
    // The database is everything after the first '/', so a trailing query such as
    // "?sslmode=require" fails here.
    if (!IsName(database))
        Refuse(text,
               "the database name \"" + database +
                   "\" is empty or has characters other than letters, digits, _ - . (no options after it)");
    return {user, host, port, database};
}

std::string PlantAddressText(const PlantAddress& address) {
    return scheme + address.user + "@" + address.host + ":" + std::to_string(address.port) + "/" +
           address.database;
}

std::optional<PlantAddress> ReadPlantAddress(const IniFile& settings) {
    const std::string value = settings.ReadString("Catalogue", "Database", "");
    if (value.empty())
        return std::nullopt;
    return ParsePlantAddress(value);
}
