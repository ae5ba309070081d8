/*
 * Turns the simulator's command line into SimOptions, walking the arguments once, in order. An
 * option that takes a value consumes the next argument through NeedValue, which advances the
 * shared index. ParseWhole and ParsePositive check numbers, and their messages name the option and
 * the bad text. Every problem is raised as std::invalid_argument for the caller to show beside
 * UsageText.
 */
#include "Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace {

std::string NeedValue(int argc, char** argv, int& i) {
    // i still points at the option, so its value must exist at i + 1. On success i is left on the
    // value, and the loop's increment steps past it.
    if (i + 1 >= argc) {
        throw std::invalid_argument(std::string(argv[i]) + " needs a value");
    }
    return argv[++i];
}

long ParseWhole(const std::string& option, const std::string& text, long low, long high) {
    char* end = nullptr;
    // errno is cleared first because strtol sets it only on overflow, and a value left over from
    // before would reject good input.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // An end not at the terminator means trailing text, as in "12x". Empty text is tested
    // separately because strtol then consumes nothing and leaves end on the terminator.
    if (text.empty() || *end != '\0' || errno != 0 || value < low || value > high) {
        throw std::invalid_argument(option + " expects a whole number from " + std::to_string(low) + " to " +
                                    std::to_string(high) + ", not \"" + text + "\"");
    }
    return value;
}

double ParsePositive(const std::string& option, const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // Infinity and NaN are rejected along with zero and negatives, so the speed is always a finite
    // multiplier above zero.
    if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(value) || value <= 0) {
        throw std::invalid_argument(option + " expects a positive number, not \"" + text + "\"");
    }
    return value;
}

} // namespace

SimOptions ParseOptions(int argc, char** argv) {
    SimOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            // Help returns at once, so later arguments are neither parsed nor checked and the
            // link/device rule below is skipped.
            return options;
        }
        if (arg == "--link") {
            options.linkPath = NeedValue(argc, argv, i);
        } else if (arg == "--device") {
            options.device = NeedValue(argc, argv, i);
        } else if (arg == "--log") {
            options.logPath = NeedValue(argc, argv, i);
        } else if (arg == "--address") {
            // The address travels as the single character '0' + address, so only digits are sent.
            options.address = static_cast<int>(ParseWhole(arg, NeedValue(argc, argv, i), 0, 9));
        } else if (arg == "--speed") {
            options.speed = ParsePositive(arg, NeedValue(argc, argv, i));
        } else if (arg == "--reply-delay") {
            // Delays range from 0 to 60000 ms.
            options.replyDelayMs = static_cast<int>(ParseWhole(arg, NeedValue(argc, argv, i), 0, 60000));
        } else if (arg == "--quick-profile") {
            options.quickProfile = true;
        } else if (arg == "--silent") {
            options.silent = true;
        } else if (arg == "--nak") {
            options.nak = true;
        } else if (arg == "--garbage") {
            options.garbage = true;
        } else if (arg == "--short") {
            options.shortReplies = true;
        } else {
            throw std::invalid_argument("unknown argument \"" + arg + "\"");
        }
    }
    // Equal emptiness means both paths were given, or neither was.
    if (options.linkPath.empty() == options.device.empty()) {
        throw std::invalid_argument("give exactly one of --link PATH and --device PATH");
    }
    return options;
}

const char* UsageText() {
    return "usage: metersim (--link PATH | --device DEVICE) [options]\n"
           "Simulates the temperature controller on a serial line; prints \"ready PATH\" once it answers.\n"
           "  --link PATH        create a pseudo-terminal and make its slave reachable at PATH\n"
           "  --device DEVICE    serve a real serial device at 9600 baud, 7 data bits, even parity\n"
           "  --address N        answer at unit address N (0-9, default 1)\n"
           "  --speed N          run the process N times faster than real time (default 1)\n"
           "  --log FILE         log every received frame as hex bytes, one frame per line\n"
           "  --quick-profile    store a two-minute profile (170 degC for a minute, then 245 degC for\n"
           "                     a minute) instead of the eleven-minute one, for a demonstration\n"
           "faults for tests:\n"
           "  --reply-delay MS   send every reply MS milliseconds late\n"
           "  --silent           never answer (requests are logged and otherwise ignored)\n"
           "  --nak              refuse every select\n"
           "  --garbage          answer every request with noise (requests are otherwise ignored)\n"
           "  --short            answer polls with a data reply cut short inside its data\n";
}
