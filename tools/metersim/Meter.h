#pragma once

#include "Frames.h"
#include "Process.h"

#include <optional>
#include <random>
#include <string>

// Misbehaviour on request, so that tests can see how the program copes with a bad line.
struct Faults {
    bool silent = false;       // hear everything, answer nothing
    bool nak = false;          // refuse every select
    bool garbage = false;      // answer with noise that never starts with STX or ACK
    bool shortReplies = false; // cut poll replies short inside their data
};

// The meter's side of the protocol: judges each request and builds its reply.
class Meter {
public:
    Meter(int address, Faults faults, Process& process);

    // The reply to one received frame; empty when the meter stays silent.
    std::string Answer(const ReceivedFrame& frame);

private:
    bool AddressedToMe(const std::string& frame) const;
    std::string AnswerPoll(const std::string& frame);
    std::string AnswerSelect(const std::string& frame);
    std::optional<std::string> PollData(char kind, char which);
    bool Apply(char kind, char which, const std::string& data);
    std::string Noise();

    char addressCharacter;
    Faults faults;
    Process& process;
    std::mt19937 noiseSource;
};
