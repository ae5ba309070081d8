/*
 * Splits a byte stream into request frames with a small state machine whose state persists between
 * Feed calls, so a frame split over two reads is joined. Feed passes each byte to Take, which
 * appends it and uses the flags to decide when the frame ends. Finish hands the frame out with its
 * completeness and resets every flag. HexBytes formats frames for the log.
 */
#include "Frames.h"

#include <cstdio>

namespace {
// Position of STX in a select: after EOT and the four address characters.
constexpr std::size_t TextStart = 5;
// Longer than any request; a frame that grows past it is noise.
constexpr std::size_t LongestFrame = 32;
} // namespace

char BlockCheck(const std::string& bytes, std::size_t first, std::size_t last) {
    char check = 0;
    for (std::size_t i = first; i < last; ++i) {
        check = static_cast<char>(check ^ bytes[i]);
    }
    return check;
}

std::vector<ReceivedFrame> FrameReader::Feed(const char* data, std::size_t size) {
    std::vector<ReceivedFrame> frames;
    for (std::size_t i = 0; i < size; ++i) {
        Take(data[i], frames);
    }
    return frames;
}

void FrameReader::Take(char byte, std::vector<ReceivedFrame>& frames) {
    if (awaitsBcc) {
        // The block check may take any value, EOT included.
        frame += byte;
        Finish(true, frames);
        return;
    }
    if (byte == ctl::EOT) {
        if (inFrame) {
            Finish(false, frames);
        }
        inFrame = true;
        frame.assign(1, byte);
        return;
    }
    if (!inFrame) {
        return;
    }
    frame += byte;
    // Only an STX at index 5, right after the four address characters, marks a select. Once in its
    // text, ENQ no longer ends the frame and only ETX leads on to the block check.
    if (frame.size() == TextStart + 1 && byte == ctl::STX) {
        inText = true;
    } else if (inText && byte == ctl::ETX) {
        awaitsBcc = true;
    } else if (!inText && byte == ctl::ENQ) {
        Finish(true, frames);
    } else if (frame.size() >= LongestFrame) {
        Finish(false, frames);
    }
}

void FrameReader::Finish(bool complete, std::vector<ReceivedFrame>& frames) {
    frames.push_back({frame, complete});
    frame.clear();
    inFrame = inText = awaitsBcc = false;
}

std::string HexBytes(const std::string& bytes) {
    std::string text;
    for (unsigned char byte : bytes) {
        // Two hex digits plus the terminator fit in four bytes; the unsigned byte keeps values
        // above 0x7F from printing as negative.
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", byte);
        if (!text.empty()) {
            text += ' ';
        }
        text += hex;
    }
    return text;
}
