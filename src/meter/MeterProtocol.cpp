#include "meter/CommPort.h"
#include "meter/MeterFrames.h"

#include <chrono>
#include <cstdint>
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

// Sends the request, waits, and takes every byte then waiting as the reply. A reply that
// comes later stays queued and opens the next exchange's reply.
Frame Exchange(TCommPort& port, const Frame& request, milliseconds wait) {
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

// A data reply must carry its whole data field; a shorter one fails like any other bad reply.
bool Poll(TCommPort& port, std::int32_t& value, std::uint8_t address, char identifier1, char identifier2,
          std::size_t dataLength, DataReader read) {
    const Frame reply = Exchange(port, BuildPollFrame(address, identifier1, identifier2), pollWait);
    if (reply.empty() || reply[0] != STX || reply.size() < ReplyDataIndex + dataLength)
        return false;
    const std::string_view data(reinterpret_cast<const char*>(reply.data()) + ReplyDataIndex, dataLength);
    value = read(data);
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
