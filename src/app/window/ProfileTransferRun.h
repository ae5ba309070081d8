#pragma once

#include "app/window/TransferProgress.h"
#include "base/TextPattern.h"
#include "profile/ProfileTransfer.h"

#include <string>
#include <vector>

// A profile transfer under way in the window: its steps, each requested once the previous one's
// answer has come, the table row it fills, pb1 counting the answers, and the steps that
// delivered nothing, which are reported at the end; when every step delivered, the status line
// says what was done.
struct ProfileTransferRun {
    std::vector<TransferStep> Steps;
    int Row = 0;
    TransferProgress Progress;
    std::size_t Answered = 0;
    std::vector<int> Unanswered;
    TextPattern DoneText;
};
