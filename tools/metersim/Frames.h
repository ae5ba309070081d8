#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ctl {
constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char EOT = 0x04;
constexpr char ENQ = 0x05;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
} // namespace ctl

// Exclusive-or of the bytes in [first, last): the block check of a message.
char BlockCheck(const std::string& bytes, std::size_t first, std::size_t last);

// A received request as it came off the line.
struct ReceivedFrame {
    std::string bytes;
    bool complete; // false when the next EOT or an overlong run cut it off
};

// Cuts the received byte stream into request frames. A frame starts at EOT and ends at ENQ (a poll) or
// at the block check after ETX (a select). Frames may arrive split or back to back; bytes outside a
// frame are line noise, and an EOT inside a frame abandons it, so the reader resynchronises on the next
// request.
class FrameReader {
public:
    std::vector<ReceivedFrame> Feed(const char* data, std::size_t size);

private:
    void Take(char byte, std::vector<ReceivedFrame>& frames);
    void Finish(bool complete, std::vector<ReceivedFrame>& frames);

    std::string frame;
    bool inFrame = false;
    bool inText = false;    // after the STX of a select
    bool awaitsBcc = false; // after the ETX of a select
};

// "04 30 30 31 31 50 56 05": how frames are written to the log.
std::string HexBytes(const std::string& bytes);
