#pragma once

#include "base/TextPattern.h"

#include "profile/ProfileColumns.h"

#include <string>
#include <vector>

// What a profile transfer reports when values did not go through. Values are named by their
// table column (ProfileColumns.h), columns 1 to 24.
// Both texts are empty when nothing is missing.

// A download whose selects the meter refused or left unanswered:
// "The meter did not accept 2 of the 24 values: segment 1 (rate), segment 3 (level, time)."
std::string DownloadRefusalText(const std::vector<int>& refusedColumns);

// An upload whose polls got no usable reply: "The meter did not answer" when none came,
// otherwise "The meter did not send 2 of the 24 values: segment 4 (rate, time)."
std::string UploadMissingText(const std::vector<int>& missingColumns);

// What a transfer that went through whole did, for the status line.
// A download: "Profile 'ProfileA' sent to the meter: 8 segments" (the line name without the blanks
// around it; "The profile of row 5" when it has none), counting the segments before the end mark.
TextPattern DownloadDoneText(const std::string& lineName, int row, int segments);
// An upload: "Read the meter's profile into row 5".
TextPattern UploadDoneText(int row);
