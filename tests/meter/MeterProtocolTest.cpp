#include "meter/CommPort.h"

#include "base/Exception.h"
#include "base/FormatSettings.h"
#include "support/PtyPair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

const std::string ACK = "\x06";
const std::string NAK = "\x15";
const std::string STX = "\x02";
const std::string ETX = "\x03";

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const unsigned char byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

// A data reply as the meter sends it: STX, the identifier, the data, ETX and the check byte.
std::string DataReply(const std::string& identifier, const std::string& data) {
    std::string reply = STX + identifier + data + ETX;
    char check = 0;
    for (std::size_t i = 1; i < reply.size(); ++i)
        check ^= reply[i];
    return reply + check;
}

// The test plays the meter on the master side of a pseudo-terminal. Whatever waits before a
// request is thrown away, so the test answers only once the request has crossed the line.
class MeterProtocolTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDecimalSeparator('.');
        port.SetPortName(pty.SlavePath());
        port.SetBaud(9600);
        port.SetParityMode(2);
        port.SetDataBits(7);
        port.SetStopBitsMode(0);
        port.Open();
    }

    // The request that crossed the line (the whole of it: nothing more arrives).
    std::string Sent(std::size_t length) {
        std::string request = pty.ReadFromMaster(length, 1s);
        request += pty.ReadFromMaster(1, 20ms);
        return request;
    }

    bool NothingSent() { return pty.ReadFromMaster(1, 100ms).empty(); }

    // Answers the next request of requestLength bytes with reply, as the meter would; the
    // future gives the request that came.
    std::future<std::string> AnswerNextRequest(std::size_t requestLength, std::string reply) {
        return std::async(std::launch::async, [this, requestLength, reply] {
            std::string request = pty.ReadFromMaster(requestLength, 2s);
            pty.WriteToMaster(reply);
            return request;
        });
    }

    PtyPair pty;
    TCommPort port;
};

TEST_F(MeterProtocolTest, EveryOperationSendsItsFrameWaitsAndTakesItsReply) {
    struct Case {
        const char* operation;
        std::string reply;
        std::function<bool(std::int32_t&)> call;
        std::string frame;
        std::int32_t value; // what a poll stores (selects leave it alone)
        long long waitMs;
    };
    const std::vector<Case> cases = {
        {"SetRunState(true)", ACK, [&](std::int32_t&) { return port.SetRunState(true, MeterAddress); },
         "04 30 30 31 31 02 23 33 30 30 30 31 03 12", -5, 150},
        {"SetRunState(false)", ACK, [&](std::int32_t&) { return port.SetRunState(false, MeterAddress); },
         "04 30 30 31 31 02 23 33 30 30 30 30 03 13", -5, 150},
        {"ReadRunState", DataReply("#3", "0001"),
         [&](std::int32_t& v) { return port.ReadRunState(v, MeterAddress); }, "04 30 30 31 31 23 33 05", 1,
         100},
        {"ReadPv1", DataReply("PV", " 250"), [&](std::int32_t& v) { return port.ReadPv1(v, MeterAddress); },
         "04 30 30 31 31 50 56 05", 250, 100},
        {"ReadPv2", DataReply("P2", "0183"), [&](std::int32_t& v) { return port.ReadPv2(v, MeterAddress); },
         "04 30 30 31 31 50 32 05", 183, 100},
        {"ReadSegmentRate", DataReply("r2", " 1.50"),
         [&](std::int32_t& v) { return port.ReadSegmentRate(v, MeterAddress, 2); }, "04 30 30 31 31 72 32 05",
         150, 100},
        {"ReadSegmentLevel", DataReply("l5", " 0250"),
         [&](std::int32_t& v) { return port.ReadSegmentLevel(v, MeterAddress, 5); },
         "04 30 30 31 31 6C 35 05", 250, 100},
        {"ReadSegmentTime", DataReply("t8", "250.0"),
         [&](std::int32_t& v) { return port.ReadSegmentTime(v, MeterAddress, 8); }, "04 30 30 31 31 74 38 05",
         2500, 100},
        {"WriteSegmentRate", ACK,
         [&](std::int32_t&) { return port.WriteSegmentRate("1.50", MeterAddress, 3); },
         "04 30 30 31 31 02 72 33 30 31 2E 35 30 03 68", -5, 70},
        {"WriteSegmentLevel", ACK,
         [&](std::int32_t&) { return port.WriteSegmentLevel("250", MeterAddress, 4); },
         "04 30 30 31 31 02 6C 34 30 32 35 30 03 5C", -5, 70},
        {"WriteSegmentTime", ACK, [&](std::int32_t&) { return port.WriteSegmentTime("7", MeterAddress, 6); },
         "04 30 30 31 31 02 74 36 30 30 30 37 03 46", -5, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        auto request = AnswerNextRequest(c.frame.size() / 3 + 1, c.reply);
        std::int32_t value = -5;
        const auto start = Clock::now();
        EXPECT_TRUE(c.call(value));
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_GE(elapsed, c.waitMs);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(Hex(request.get()), c.frame);
        EXPECT_EQ(port.InputCount(), 0u);
    }
}

// Each exchange waits its fixed time, neither less nor more, on an idle line. Every try must last
// at least the wait; a loaded machine may stretch a try, so the upper bound must hold for one of a
// few tries. The slack stays well below the smallest change of a wait that would matter.
TEST_F(MeterProtocolTest, EachFixedWaitIsKeptFromBothSides) {
    constexpr long long slackMs = 30;
    constexpr int tries = 10;
    std::int32_t value = 0;
    const struct {
        const char* operation;
        std::function<bool()> call;
        long long waitMs;
    } cases[] = {
        {"SetRunState(true)", [&] { return port.SetRunState(true, MeterAddress); }, 150},
        {"SetRunState(false)", [&] { return port.SetRunState(false, MeterAddress); }, 150},
        {"ReadRunState", [&] { return port.ReadRunState(value, MeterAddress); }, 100},
        {"ReadPv1", [&] { return port.ReadPv1(value, MeterAddress); }, 100},
        {"ReadPv2", [&] { return port.ReadPv2(value, MeterAddress); }, 100},
        {"ReadSegmentRate", [&] { return port.ReadSegmentRate(value, MeterAddress, 1); }, 100},
        {"ReadSegmentLevel", [&] { return port.ReadSegmentLevel(value, MeterAddress, 1); }, 100},
        {"ReadSegmentTime", [&] { return port.ReadSegmentTime(value, MeterAddress, 1); }, 100},
        {"WriteSegmentRate", [&] { return port.WriteSegmentRate("1.50", MeterAddress, 1); }, 70},
        {"WriteSegmentLevel", [&] { return port.WriteSegmentLevel("250", MeterAddress, 1); }, 70},
        {"WriteSegmentTime", [&] { return port.WriteSegmentTime("7", MeterAddress, 1); }, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        long long shortestMs = -1;
        for (int i = 0; i < tries && !(shortestMs >= 0 && shortestMs <= c.waitMs + slackMs); ++i) {
            const auto start = Clock::now();
            EXPECT_FALSE(c.call()); // nobody answers
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            EXPECT_GE(elapsed, c.waitMs);
            shortestMs = shortestMs < 0 ? elapsed : std::min<long long>(shortestMs, elapsed);
            pty.ReadFromMaster(64, 0ms); // the request, so that the line stays idle
        }
        EXPECT_LE(shortestMs, c.waitMs + slackMs);
    }
}

TEST_F(MeterProtocolTest, PollWithoutReplyFailsAndKeepsTheValue) {
    std::int32_t value = 77;
    EXPECT_FALSE(port.ReadPv1(value, MeterAddress));
    EXPECT_EQ(value, 77);
    EXPECT_EQ(Hex(Sent(8)), "04 30 30 31 31 50 56 05");
}

// Only the poll's own reply counts: a data reply with the poll's identifier, digits,
// spaces, one sign and one point as data, ETX and a right check byte.
TEST_F(MeterProtocolTest, PollTakesOnlyItsOwnWellFormedReply) {
    const std::string good = DataReply("PV", " 250");
    const std::vector<std::pair<std::string, std::int32_t>> replies = {
        {good, 250},
        {good + "trailing", 250},                       // nothing after the check byte counts
        {DataReply("PV", " -25"), -25},                 // a negative reading stays negative
        {DataReply("PV", "+2.5"), 25},                  // the point is skipped as in every reader
        {good.substr(0, good.size() - 1) + '\x7F', 77}, // wrong check byte
        {good.substr(0, 7), 77},                        // no ETX, no check byte
        {DataReply("P2", " 250"), 77},                  // line 2's reply
        {DataReply("#3", "0000"), 77},                  // the run state's reply
        {DataReply("PV", "2\x7F"
                         "50"),
         77},                          // the garbled reply once read as 4294946873
        {DataReply("PV", "--25"), 77}, // two signs
        {DataReply("PV", "2..5"), 77}, // two points
        {NAK + "PV 250" + ETX, 77},
        {STX + "PV 25", 77}, // shorter than its data field
    };
    for (const auto& [reply, expected] : replies) {
        SCOPED_TRACE(Hex(reply));
        auto request = AnswerNextRequest(8, reply);
        std::int32_t value = 77;
        EXPECT_EQ(port.ReadPv1(value, MeterAddress), expected != 77);
        EXPECT_EQ(value, expected);
        EXPECT_EQ(Hex(request.get()), "04 30 30 31 31 50 56 05");
        EXPECT_EQ(port.InputCount(), 0u);
    }
}

TEST_F(MeterProtocolTest, SegmentPollsReadFiveCharacters) {
    std::int32_t value = 77;
    auto rate = AnswerNextRequest(8, DataReply("r1", "-0.01"));
    EXPECT_TRUE(port.ReadSegmentRate(value, MeterAddress, 1));
    EXPECT_EQ(value, -1);
    rate.get();

    value = 77;
    auto level = AnswerNextRequest(8, STX + "l1" + "0250"); // seven bytes: one short of the data field
    EXPECT_FALSE(port.ReadSegmentLevel(value, MeterAddress, 1));
    EXPECT_EQ(value, 77);
    level.get();

    // The segment digit is part of the identifier: segment 2's reply is not segment 1's.
    auto other = AnswerNextRequest(8, DataReply("l2", "00250"));
    EXPECT_FALSE(port.ReadSegmentLevel(value, MeterAddress, 1));
    EXPECT_EQ(value, 77);
    other.get();
}

TEST_F(MeterProtocolTest, SelectIsAcceptedOnlyByAck) {
    for (const std::string& reply : {NAK, std::string("X"), std::string()}) {
        SCOPED_TRACE(Hex(reply));
        auto request = AnswerNextRequest(14, reply);
        EXPECT_FALSE(port.SetRunState(true, MeterAddress));
        request.get();
    }
}

// A reply that comes after its poll's wait is thrown away before the next request, even
// one of its own kind: a late "0000" must never read as the meter's stop.
TEST_F(MeterProtocolTest, ALateReplyIsDiscardedNotTakenByTheNextPoll) {
    for (const char* identifier : {"PV", "#3"}) {
        SCOPED_TRACE(identifier);
        std::int32_t value = 77;
        EXPECT_FALSE(port.ReadPv1(value, MeterAddress));
        Sent(8);
        pty.WriteToMaster(DataReply(identifier, "0000")); // arrives after the first poll's wait
        ASSERT_TRUE(WaitUntil([&] { return port.InputCount() > 0; }, 2s));

        EXPECT_FALSE(port.ReadRunState(value, MeterAddress));
        EXPECT_EQ(value, 77);
        EXPECT_EQ(Hex(Sent(8)), "04 30 30 31 31 23 33 05");
    }
}

TEST_F(MeterProtocolTest, WaitingCountIsKeptInEightBits) {
    // 9 reply bytes and 258 more: 267 waiting, taken as 11; the other 256 stay queued.
    auto request = AnswerNextRequest(8, DataReply("PV", " 250") + std::string(258, 'x'));
    std::int32_t value = 0;
    EXPECT_TRUE(port.ReadPv1(value, MeterAddress));
    EXPECT_EQ(value, 250);
    request.get();
    EXPECT_EQ(port.InputCount(), 256u);
}

TEST_F(MeterProtocolTest, BadTextsRaiseBeforeAnythingIsSent) {
    struct Case {
        const char* write;
        std::function<void()> call;
        std::string text;
        bool conversion; // else range
    };
    const std::vector<Case> cases = {
        {"WriteSegmentRate", [&] { port.WriteSegmentRate("abc", MeterAddress, 1); }, "abc", true},
        {"WriteSegmentRate", [&] { port.WriteSegmentRate("1.5", MeterAddress, 1); }, "1.5", false},
        {"WriteSegmentLevel", [&] { port.WriteSegmentLevel("25x", MeterAddress, 1); }, "25x", true},
        {"WriteSegmentLevel", [&] { port.WriteSegmentLevel("-5", MeterAddress, 1); }, "-5", false},
        {"WriteSegmentTime", [&] { port.WriteSegmentTime("ten", MeterAddress, 1); }, "ten", true},
        {"WriteSegmentTime", [&] { port.WriteSegmentTime("-10", MeterAddress, 1); }, "-10", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.write) + " \"" + c.text + '"');
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& error) {
            EXPECT_TRUE(c.conversion) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.text), std::string::npos) << error.what();
        } catch (const ERangeError& error) {
            EXPECT_FALSE(c.conversion) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.text), std::string::npos) << error.what();
        }
    }
    EXPECT_TRUE(NothingSent());
}

TEST_F(MeterProtocolTest, OperationsOnAClosedPortRaise7AndSendNothing) {
    // A second, never opened port object on the same line.
    TCommPort closed;
    closed.SetPortName(pty.SlavePath());
    std::int32_t value = 77;
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"SetRunState", [&] { closed.SetRunState(true, MeterAddress); }},
        {"ReadPv1", [&] { closed.ReadPv1(value, MeterAddress); }},
        {"ReadSegmentTime", [&] { closed.ReadSegmentTime(value, MeterAddress, 1); }},
        {"WriteSegmentLevel", [&] { closed.WriteSegmentLevel("250", MeterAddress, 1); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const ECommError& error) {
            EXPECT_EQ(error.ErrorNumber, 7);
        }
    }
    EXPECT_EQ(value, 77);
    EXPECT_FALSE(closed.IsOpen());
    EXPECT_TRUE(NothingSent());
}

// The meter's end goes away during the exchange's wait, as an adapter pulled mid-exchange: that
// exchange fails with 10 instead of reading as silence. The far end hangs up as soon as the request
// arrives; should the machine delay that past the wait, the exchange ends quietly and is tried
// again on a fresh line.
TEST(MeterProtocolHangUp, ALineThatHangsUpDuringTheWaitFailsThatExchangeWith10) {
    int errorNumber = 0;
    for (int attempt = 0; attempt < 5 && errorNumber == 0; ++attempt) {
        PtyPair pty;
        TCommPort port;
        port.SetPortName(pty.SlavePath());
        port.Open();
        std::thread farEnd([&] {
            if (!pty.ReadFromMaster(8, 2s).empty())
                pty.CloseMaster();
        });
        std::int32_t value = 77;
        try {
            EXPECT_FALSE(port.ReadPv1(value, MeterAddress));
        } catch (const ECommError& error) {
            errorNumber = error.ErrorNumber;
        }
        farEnd.join();
        EXPECT_EQ(value, 77);
    }
    EXPECT_EQ(errorNumber, 10);
}

} // namespace
