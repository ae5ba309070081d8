#include "curves/TimeLabel.h"

#include "base/NumberText.h"
#include "curves/ElapsedTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double MillisecondsPerDay = 86'400'000;
constexpr double SecondsPerHour = 3600;
constexpr double DaysWrittenWhole = 1e15;

// A time's magnitude as whole days and whole seconds of the day. The whole days are split off
// first (exactly: the double's fraction is exact), so the rounding of the rest to milliseconds is
// that of the whole product, also where the product has no exact double.
struct DaysAndSeconds {
    double Days = 0;
    long long Seconds = 0;
};

DaysAndSeconds Split(double magnitude) {
    double days = std::floor(magnitude);
    auto milliseconds = static_cast<long long>(MillisecondsOfDays(magnitude - days));
    if (milliseconds >= static_cast<long long>(MillisecondsPerDay)) {
        days += 1;
        milliseconds -= static_cast<long long>(MillisecondsPerDay);
    }
    return {days, milliseconds / 1000};
}

} // namespace

TimeLabelForm TimeLabelFormOf(double days) {
    if (!std::isfinite(days))
        return TimeLabelForm::MinutesSeconds;
    const DaysAndSeconds time = Split(std::fabs(days));
    if (time.Days >= 1)
        return TimeLabelForm::Days;
    return time.Seconds >= SecondsPerHour ? TimeLabelForm::HoursMinutesSeconds
                                          : TimeLabelForm::MinutesSeconds;
}

TimeLabelForm TimeAxisForm(double fromDays, double toDays) {
    return std::max(TimeLabelFormOf(fromDays), TimeLabelFormOf(toDays));
}

std::string TimeLabelText(double days, TimeLabelForm least) {
    if (!std::isfinite(days))
        return std::string();
    if (std::fabs(days) >= DaysWrittenWhole)
        return (days < 0 ? "-" : "") + FloatToText(std::fabs(days)) + "d";
    const DaysAndSeconds time = Split(std::fabs(days));
    // A time that is written as zero has no sign.
    const std::string sign = days < 0 && (time.Days > 0 || time.Seconds > 0) ? "-" : "";
    const TimeLabelForm form = std::max(least, TimeLabelFormOf(days));
    const int hours = static_cast<int>(time.Seconds / 3600);
    const int minutes = static_cast<int>(time.Seconds / 60 % 60);
    const int seconds = static_cast<int>(time.Seconds % 60);
    char text[64];
    switch (form) {
    case TimeLabelForm::MinutesSeconds:
        std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
        break;
    case TimeLabelForm::HoursMinutesSeconds:
        std::snprintf(text, sizeof text, "%d:%02d:%02d", hours, minutes, seconds);
        break;
    case TimeLabelForm::Days:
        std::snprintf(text, sizeof text, "%.0fd %02d:%02d:%02d", time.Days, hours, minutes, seconds);
        break;
    }
    return sign + text;
}

std::string TimeAxisTitle(TimeLabelForm form) {
    switch (form) {
    case TimeLabelForm::MinutesSeconds:
        break;
    case TimeLabelForm::HoursMinutesSeconds:
        return "Time (h:mm:ss)";
    case TimeLabelForm::Days:
        return "Time (d hh:mm:ss)";
    }
    return "Time (mm:ss)";
}
