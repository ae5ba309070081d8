/*
 * Keeps the remembered operator and job under [RunInfo] and reads the station name under
 * [Station]. A missing key reads as an empty string.
 */
#include "app/runs/RunInfoSettings.h"

#include "base/IniFile.h"

#include <QString>
#include <QSysInfo>

#include <algorithm>

namespace {

const char* const RunInfoSection = "RunInfo";

} // namespace

NextRunEntry ReadRememberedEntry(const IniFile& settings) {
    NextRunEntry entry;
    entry.Operator = settings.ReadString(RunInfoSection, "Operator", "");
    entry.Job = settings.ReadString(RunInfoSection, "Job", "");
    return entry;
}

namespace {

// Keys are compared ignoring case, so an existing "operator=" counts as present and is
// overwritten.
bool HasKey(const std::vector<std::pair<std::string, std::string>>& section, const std::string& key) {
    return std::any_of(section.begin(), section.end(), [&](const auto& entry) {
        return QString::fromStdString(entry.first)
                   .compare(QString::fromStdString(key), Qt::CaseInsensitive) == 0;
    });
}

} // namespace

// A file that never had an operator or job gets no empty keys for them.
void WriteRememberedEntry(IniFile& settings, const NextRunEntry& entry) {
    const auto present = settings.ReadSection(RunInfoSection);
    // An empty value is still written when its key exists, so clearing a field also clears the
    // stored value.
    for (const auto& [key, value] : {std::pair{"Operator", &entry.Operator}, std::pair{"Job", &entry.Job}})
        if (!value->empty() || HasKey(present, key))
            settings.WriteString(RunInfoSection, key, *value);
}

std::string StationName(const IniFile& settings) {
    const std::string name = settings.ReadString("Station", "Name", "");
    return name.empty() ? QSysInfo::machineHostName().toStdString() : name;
}
