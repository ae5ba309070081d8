#include "meter/CommPort.h"
#include "meter/MeterFrames.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>

using namespace MeterFrames;
using std::chrono::milliseconds;

namespace {

// The meter gets a fixed time to answer; these waits are the link's only pacing.
constexpr milliseconds runStateWait(150);
constexpr milliseconds pollWait(100);
constexpr milliseconds segmentWriteWait(70);

constexpr std::size_t fourCharacters = 4;
constexpr std::size_t fiveCharacters = 5;

// Bytes that came after an earlier exchange's wait (a late reply, noise) are thrown away
// before a request, so that no exchange takes them for its own reply. A line that keeps
// sending is not drained for ever: what comes during the wait is judged by the reply rules.
// A port that fails here (closed, hung up) fails the request that follows, which reports it.
void DiscardWaiting(TCommPort& port) {
    constexpr int Rounds = 4;
    try {
        for (int round = 0; round < Rounds; ++round) {
            const std::uint32_t waiting = port.InputCount();
            if (waiting == 0)
                return;
            Frame stale(waiting);
            port.ReadData(stale.data(), waiting);
        }
    } catch (const ECommError&) {
    }
}

// Clears the line, sends the request, waits, and takes every byte then waiting as the reply.
Frame Exchange(TCommPort& port, const Frame& request, milliseconds wait) {
    DiscardWaiting(port);
    port.WriteData(request.data(), static_cast<std::int32_t>(request.size()));
    std::this_thread::sleep_for(wait);
    // The count is kept in 8 bits: beyond 255 waiting bytes, the rest waits for the next exchange.
    const auto waiting = static_cast<std::uint8_t>(port.InputCount());
    Frame reply(waiting);
    if (waiting == 0)
        return reply;
    reply.resize(port.ReadData(reply.data(), waiting));
    return reply;
}

bool Select(TCommPort& port, std::uint8_t address, char identifier1, char identifier2,
            const std::string& data, milliseconds wait) {
    const Frame reply = Exchange(port, BuildSelectFrame(address, identifier1, identifier2, data), wait);
    return !reply.empty() && reply[0] == ACK;
}

using DataReader = std::int32_t (*)(std::string_view);

// Only the poll's own reply counts (PollReplyData); anything else fails like no reply.
bool Poll(TCommPort& port, std::int32_t& value, std::uint8_t address, char identifier1, char identifier2,
          std::size_t dataLength, DataReader read) {
    const Frame reply = Exchange(port, BuildPollFrame(address, identifier1, identifier2), pollWait);
    const std::optional<std::string_view> data = PollReplyData(reply, identifier1, identifier2, dataLength);
    if (!data)
        return false;
    value = read(*data);
    return true;
}

} // namespace

bool TCommPort::SetRunState(bool run, std::uint8_t address) {
    return Select(*this, address, '#', '3', run ? "0001" : "0000", runStateWait);
}

bool TCommPort::ReadRunState(std::int32_t& value, std::uint8_t address) {
    return Poll(*this, value, address, '#', '3', fourCharacters, ReadFourCharacterValue);
}

bool TCommPort::ReadPv1(std::int32_t& value, std::uint8_t address) {
    return Poll(*this, value, address, 'P', 'V', fourCharacters, ReadFourCharacterValue);
}

std::vector<std::uint8_t> TCommPort::PollPv1Reply(std::uint8_t address) {
    return Exchange(*this, BuildPollFrame(address, 'P', 'V'), pollWait);
}

bool TCommPort::ReadPv2(std::int32_t& value, std::uint8_t address) {
    return Poll(*this, value, address, 'P', '2', fourCharacters, ReadFourCharacterValue);
}

bool TCommPort::ReadSegmentRate(std::int32_t& value, std::uint8_t address, std::uint8_t segment) {
    return Poll(*this, value, address, 'r', DigitFor(segment), fiveCharacters, ReadRateValue);
}

bool TCommPort::ReadSegmentLevel(std::int32_t& value, std::uint8_t address, std::uint8_t segment) {
    return Poll(*this, value, address, 'l', DigitFor(segment), fiveCharacters, ReadLevelTimeValue);
}

bool TCommPort::ReadSegmentTime(std::int32_t& value, std::uint8_t address, std::uint8_t segment) {
    return Poll(*this, value, address, 't', DigitFor(segment), fiveCharacters, ReadLevelTimeValue);
}

// The segment writes format their text before anything is sent, so a bad text sends nothing.
bool TCommPort::WriteSegmentRate(const std::string& text, std::uint8_t address, std::uint8_t segment) {
    const std::string data = FormatRateData(text);
    return Select(*this, address, 'r', DigitFor(segment), data, segmentWriteWait);
}

bool TCommPort::WriteSegmentLevel(const std::string& text, std::uint8_t address, std::uint8_t segment) {
    const std::string data = FormatLevelTimeData(text);
    return Select(*this, address, 'l', DigitFor(segment), data, segmentWriteWait);
}

bool TCommPort::WriteSegmentTime(const std::string& text, std::uint8_t address, std::uint8_t segment) {
    const std::string data = FormatLevelTimeData(text);
    return Select(*this, address, 't', DigitFor(segment), data, segmentWriteWait);
}
