#pragma once

#include <string>

// What the simulator was asked to do on its command line.
struct SimOptions {
    std::string linkPath; // create a pseudo-terminal and link its slave here
    std::string device;   // or serve this real serial device
    std::string logPath;  // where received frames are logged; empty for no log
    int address = 1;
    double speed = 1.0;
    int replyDelayMs = 0;
    bool silent = false;
    bool nak = false;
    bool garbage = false;
    bool shortReplies = false;
    bool quickProfile = false; // store the short demonstration profile
    bool help = false;
};

// Parses the arguments; throws std::invalid_argument with a message fit for the user.
SimOptions ParseOptions(int argc, char** argv);

const char* UsageText();
