#pragma once

#include "profile/ProfileColumns.h"

class TForm1;
class QProgressBar;

// pb1 for the duration of one transfer: placed at the screen's right edge level with the page
// control, counting the 24 exchanges as their results arrive, and hidden however the transfer ends.
class TransferProgress {
public:
    static constexpr int Steps = TransferStepCount;

    explicit TransferProgress(TForm1& form);
    ~TransferProgress();
    TransferProgress(const TransferProgress&) = delete;
    TransferProgress& operator=(const TransferProgress&) = delete;

    void Reached(int position);

private:
    QProgressBar& bar;
};
