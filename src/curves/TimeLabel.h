#pragma once

#include <string>

// How the time axis writes a time: minutes and seconds below an hour, hours from an hour on,
// days from a day on. Later forms are larger: a time is never written in a form too small for it,
// so that no label wraps.
enum class TimeLabelForm { MinutesSeconds, HoursMinutesSeconds, Days };

// The smallest form that writes the time (in days) without wrapping.
TimeLabelForm TimeLabelFormOf(double days);
// The form of an axis from one end to the other: the one its larger end needs, so that all its
// labels share one form.
TimeLabelForm TimeAxisForm(double fromDays, double toDays);

// The time (in days) as "mm:ss", "h:mm:ss" or "3d 04:05:06", in the given form or a larger one when
// the time needs it, with a minus sign before a negative time. The exact product of the days and
// the milliseconds of a day is rounded once to whole milliseconds and then cut to whole seconds.
// From 10^15 days on, where a double holds no time of day worth writing, only the days show, in
// scientific notation. Not-a-number and infinities give an empty text.
std::string TimeLabelText(double days, TimeLabelForm least = TimeLabelForm::MinutesSeconds);

// The axis title for labels of the form: "Time (mm:ss)", "Time (h:mm:ss)", "Time (d hh:mm:ss)".
std::string TimeAxisTitle(TimeLabelForm form);
