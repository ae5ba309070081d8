// The program's meter operations against the simulated meter on a pseudo-terminal: both sides were
// written from the message layouts alone, so a misreading on either side fails here.

#include "base/Exception.h"
#include "meter/CommPort.h"
#include "support/LateReplyCheck.h"
#include "support/MeterSim.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// ReadPv1 to MeterAddress logs exactly these bytes. Tests compare the whole log with this one
// frame to show that nothing else reached the meter.
const std::string PvPollFrame = "04 30 30 31 31 50 56 05";

// Each test talks to its own MeterSim through a pseudo-terminal. The constructor arguments choose
// how the simulator misbehaves.
class ProtocolSim : public ::testing::Test {
protected:
    // Replacing sim destroys any earlier simulator. The port is set to the same 9600 baud, seven
    // data bits, parity mode 2 and stop-bits mode 0 each time before it opens.
    void Connect(const std::vector<std::string>& simArgs = {}) {
        sim = std::make_unique<MeterSim>(simArgs);
        port.SetPortName(sim->Path());
        port.SetBaud(9600);
        port.SetParityMode(2);
        port.SetDataBits(7);
        port.SetStopBitsMode(0);
        OpenPort();
    }

    // Kept apart from Connect so that a test can reopen the port after Close without starting a
    // new simulator.
    void OpenPort() {
        try {
            port.Open();
        } catch (const ECommError& error) {
            // Not a std::exception: hand its text to the test framework.
            throw std::runtime_error("cannot open " + sim->Path() + ": " + error.Text());
        }
    }

    // Held by pointer so that Connect can start a fresh simulator with new arguments. Declared
    // before port, it is destroyed after it.
    std::unique_ptr<MeterSim> sim;
    TCommPort port; // closed before the simulator stops
};

// The six polls, each reading into the given value.
struct PollOperation {
    const char* name;
    std::function<bool(TCommPort&, std::int32_t&)> read;
};

// The list is built once and shared by every test. Each read uses a fixed segment, so a poll's
// frame is the same from test to test.
const std::vector<PollOperation>& Polls() {
    static const std::vector<PollOperation> polls{
        {"ReadRunState", [](TCommPort& p, std::int32_t& v) { return p.ReadRunState(v, MeterAddress); }},
        {"ReadPv1", [](TCommPort& p, std::int32_t& v) { return p.ReadPv1(v, MeterAddress); }},
        {"ReadPv2", [](TCommPort& p, std::int32_t& v) { return p.ReadPv2(v, MeterAddress); }},
        {"ReadSegmentRate",
         [](TCommPort& p, std::int32_t& v) { return p.ReadSegmentRate(v, MeterAddress, 1); }},
        {"ReadSegmentLevel",
         [](TCommPort& p, std::int32_t& v) { return p.ReadSegmentLevel(v, MeterAddress, 4); }},
        {"ReadSegmentTime",
         [](TCommPort& p, std::int32_t& v) { return p.ReadSegmentTime(v, MeterAddress, 8); }},
    };
    return polls;
}

// The four selects, each with data the meter would accept.
struct SelectOperation {
    const char* name;
    std::function<bool(TCommPort&)> write;
};

// Every segment write targets segment 3, and RefusedSelectReturnsFalseAndChangesNothing reads that
// segment back. The values are the ones "1.50" and "123" would store: 150 and 123.
const std::vector<SelectOperation>& Selects() {
    static const std::vector<SelectOperation> selects{
        {"SetRunState", [](TCommPort& p) { return p.SetRunState(true, MeterAddress); }},
        {"WriteSegmentRate", [](TCommPort& p) { return p.WriteSegmentRate("1.50", MeterAddress, 3); }},
        {"WriteSegmentLevel", [](TCommPort& p) { return p.WriteSegmentLevel("123", MeterAddress, 3); }},
        {"WriteSegmentTime", [](TCommPort& p) { return p.WriteSegmentTime("4", MeterAddress, 3); }},
    };
    return selects;
}

// The log holds five frames: read, select, read, select, read. Frames 1 and 3 are the two selects,
// and they differ only in one data byte and the last byte.
TEST_F(ProtocolSim, RunStateFollowsSetRunState) {
    Connect();
    std::int32_t state = -1;
    ASSERT_TRUE(port.ReadRunState(state, MeterAddress));
    EXPECT_EQ(state, 0);
    ASSERT_TRUE(port.SetRunState(true, MeterAddress));
    ASSERT_TRUE(port.ReadRunState(state, MeterAddress));
    EXPECT_EQ(state, 1);
    ASSERT_TRUE(port.SetRunState(false, MeterAddress));
    ASSERT_TRUE(port.ReadRunState(state, MeterAddress));
    EXPECT_EQ(state, 0);

    const std::vector<std::string> frames = sim->LoggedFrames();
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[1], "04 30 30 31 31 02 23 33 30 30 30 31 03 12");
    EXPECT_EQ(frames[3], "04 30 30 31 31 02 23 33 30 30 30 30 03 13");
}

TEST_F(ProtocolSim, TemperaturesAreReadWhileTheyRise) {
    // Before the run starts, both lines read within 15 to 35.
    Connect({"--speed", "600"});
    std::int32_t pv1 = -1;
    std::int32_t pv2 = -1;
    ASSERT_TRUE(port.ReadPv1(pv1, MeterAddress));
    ASSERT_TRUE(port.ReadPv2(pv2, MeterAddress));
    EXPECT_GE(pv1, 15);
    EXPECT_LE(pv1, 35);
    EXPECT_GE(pv2, 15);
    EXPECT_LE(pv2, 35);

    // Three-digit readings arrive as " 150" and so on: the demo profile heats well past 100.
    ASSERT_TRUE(port.SetRunState(true, MeterAddress));
    // Bounds the loop to ten seconds of polling. Each pass makes one poll and checks the 260
    // ceiling on every reading.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (pv1 < 100) {
        ASSERT_LT(Clock::now(), deadline) << "line 1 never passed 100 degC; last " << pv1;
        ASSERT_TRUE(port.ReadPv1(pv1, MeterAddress));
        ASSERT_LE(pv1, 260);
    }
    ASSERT_TRUE(port.ReadPv2(pv2, MeterAddress));
    EXPECT_GT(pv2, 35);
    EXPECT_LE(pv2, 260);
}

// The simulator killed while the program waits for its answer, as a meter switched off
// mid-exchange: that exchange fails with 10. The simulator stays silent, and is ended as soon as it
// has logged the request; should the machine delay that past the wait, the exchange ends quietly
// and is tried again with a fresh simulator.
TEST_F(ProtocolSim, AMeterKilledDuringTheWaitFailsThatExchangeWith10) {
    int errorNumber = 0;
    // An attempt ends with errorNumber still 0 if the exchange returned false instead of raising.
    // That happens when the simulator was not stopped in time, and then the loop starts over with
    // a new simulator, at most five times.
    for (int attempt = 0; attempt < 5 && errorNumber == 0; ++attempt) {
        port.Close();
        Connect({"--silent"});
        // The thread captures sim by reference, so it must be joined before the next Connect
        // replaces the simulator.
        std::thread killer([&] {
            if (sim->WaitForFrames(1))
                sim->Stop();
        });
        try {
            EXPECT_FALSE(port.SetRunState(true, MeterAddress));
        } catch (const ECommError& error) {
            errorNumber = error.ErrorNumber;
        }
        killer.join();
    }
    EXPECT_EQ(errorNumber, 10);
    // The next exchange fails at its write.
    try {
        // The port is still open but its far end is gone, so this exchange raises 9 when it
        // writes, before any wait.
        port.SetRunState(false, MeterAddress);
        ADD_FAILURE() << "no error";
    } catch (const ECommError& error) {
        EXPECT_EQ(error.ErrorNumber, 9);
    }
}

enum class Field { Rate, Level, Time };

// expected is what the matching read returns after text is written.
struct SegmentCase {
    Field field;
    std::uint8_t segment;
    std::string text;
    std::int32_t expected; // as the poll reports it: rates in hundredths
};

bool WriteSegment(TCommPort& port, const SegmentCase& c) {
    switch (c.field) {
    case Field::Rate:
        return port.WriteSegmentRate(c.text, MeterAddress, c.segment);
    case Field::Level:
        return port.WriteSegmentLevel(c.text, MeterAddress, c.segment);
    case Field::Time:
        return port.WriteSegmentTime(c.text, MeterAddress, c.segment);
    }
    // Reached only for a Field value outside the three named ones.
    return false;
}

bool ReadSegment(TCommPort& port, const SegmentCase& c, std::int32_t& value) {
    switch (c.field) {
    case Field::Rate:
        return port.ReadSegmentRate(value, MeterAddress, c.segment);
    case Field::Level:
        return port.ReadSegmentLevel(value, MeterAddress, c.segment);
    case Field::Time:
        return port.ReadSegmentTime(value, MeterAddress, c.segment);
    }
    return false;
}

class SegmentRoundTrip : public ProtocolSim, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(SegmentRoundTrip, WrittenValueIsReadBack) {
    const SegmentCase& c = GetParam();
    Connect();
    std::int32_t before = 0;
    ASSERT_TRUE(ReadSegment(port, c, before));
    // A value that already matches would pass even if the write had no effect.
    ASSERT_NE(before, c.expected) << "pick a value that differs from the stored one";
    ASSERT_TRUE(WriteSegment(port, c));
    std::int32_t after = 0;
    ASSERT_TRUE(ReadSegment(port, c, after));
    EXPECT_EQ(after, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Segments, SegmentRoundTrip,
    ::testing::Values(SegmentCase{Field::Rate, 1, "1.50", 150}, SegmentCase{Field::Rate, 8, "150.00", 9999},
                      SegmentCase{Field::Rate, 4, "", -1}, SegmentCase{Field::Rate, 2, "0.00", 0},
                      SegmentCase{Field::Level, 3, "238", 238}, SegmentCase{Field::Level, 2, "", 0},
                      SegmentCase{Field::Time, 2, "7", 7}, SegmentCase{Field::Time, 6, "1200", 1200}));

TEST_F(ProtocolSim, RefusedSelectReturnsFalseAndChangesNothing) {
    // The simulator refuses every select, yet polls still answer. That lets the test confirm that
    // nothing changed.
    Connect({"--nak"});
    for (const SelectOperation& select : Selects()) {
        EXPECT_FALSE(select.write(port)) << select.name;
    }
    std::int32_t state = -1;
    ASSERT_TRUE(port.ReadRunState(state, MeterAddress));
    EXPECT_EQ(state, 0) << "a refused start must not start the run";
    // The refused writes targeted segment 3: it still holds what it held.
    std::int32_t rate = 0;
    ASSERT_TRUE(port.ReadSegmentRate(rate, MeterAddress, 3));
    // 150 and 123 are the values the refused writes of "1.50" and "123" would have left in segment
    // 3.
    EXPECT_NE(rate, 150);
    std::int32_t level = 0;
    ASSERT_TRUE(port.ReadSegmentLevel(level, MeterAddress, 3));
    EXPECT_NE(level, 123);
}

class UnusableReply : public ProtocolSim, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnusableReply, EveryOperationReturnsFalseAndPollsKeepTheirValue) {
    Connect({GetParam()});
    for (const PollOperation& poll : Polls()) {
        // The sentinel shows that a failed poll leaves its output untouched.
        std::int32_t value = -12345;
        EXPECT_FALSE(poll.read(port, value)) << poll.name;
        EXPECT_EQ(value, -12345) << poll.name;
    }
    for (const SelectOperation& select : Selects()) {
        EXPECT_FALSE(select.write(port)) << select.name;
    }
    // All ten requests reached the meter, so each failure came from the reply, not from a request
    // that was never sent.
    EXPECT_TRUE(sim->WaitForFrames(Polls().size() + Selects().size()))
        << "the meter should have heard them all";
}

INSTANTIATE_TEST_SUITE_P(Faults, UnusableReply, ::testing::Values("--silent", "--garbage"));

TEST_F(ProtocolSim, DataReplyCutShortFailsAndKeepsTheValue) {
    // Data replies arrive truncated. Select replies carry no data and are unaffected.
    Connect({"--short"});
    for (const PollOperation& poll : Polls()) {
        std::int32_t value = -12345;
        EXPECT_FALSE(poll.read(port, value)) << poll.name;
        EXPECT_EQ(value, -12345) << poll.name;
    }
    // The line itself is fine: selects still go through.
    EXPECT_TRUE(port.SetRunState(false, MeterAddress));
}

TEST_F(ProtocolSim, ALateReplyIsNeverTakenByTheNextPoll) {
    Connect({"--reply-delay", "150"});
    ExpectNoPollTakesALateReply(port);
}

TEST_F(ProtocolSim, FormattingErrorSendsNothing) {
    Connect();
    // Each bad text raises before any frame is written. "1.5" as a rate is a range error, not a
    // conversion error.
    EXPECT_THROW(port.WriteSegmentLevel("abc", MeterAddress, 1), EConvertError);
    EXPECT_THROW(port.WriteSegmentTime("12a", MeterAddress, 1), EConvertError);
    EXPECT_THROW(port.WriteSegmentRate("x", MeterAddress, 1), EConvertError);
    EXPECT_THROW(port.WriteSegmentRate("1.5", MeterAddress, 1), ERangeError);
    EXPECT_THROW(port.WriteSegmentLevel("-5", MeterAddress, 1), Exception);

    // The meter takes requests in order: once this poll is logged, anything sent before it would be too.
    std::int32_t pv1 = -1;
    ASSERT_TRUE(port.ReadPv1(pv1, MeterAddress));
    // Only the poll's frame is logged, so none of the five failed writes sent anything.
    EXPECT_EQ(sim->LoggedFrames(), std::vector<std::string>{PvPollFrame});
}

TEST_F(ProtocolSim, ClosedPortRaisesSevenAndSendsNothing) {
    Connect();
    port.Close();
    std::vector<std::pair<std::string, std::function<void()>>> operations;
    for (const PollOperation& poll : Polls()) {
        // poll refers to an element of the static list, so the reference is still valid when the
        // lambda runs later.
        operations.emplace_back(poll.name, [&] {
            std::int32_t value = 0;
            poll.read(port, value);
        });
    }
    for (const SelectOperation& select : Selects()) {
        operations.emplace_back(select.name, [&] { select.write(port); });
    }
    // Selects only starts the run, so stopping it is added here to cover the other form of the
    // call.
    operations.emplace_back("SetRunState(false)", [&] { port.SetRunState(false, MeterAddress); });
    for (const auto& [name, operation] : operations) {
        try {
            operation();
            ADD_FAILURE() << name << " on a closed port raised nothing";
        } catch (const ECommError& error) {
            EXPECT_EQ(error.ErrorNumber, 7) << name;
        }
    }

    // Reopening works (the line stayed up), and the first frame the meter ever saw is this poll.
    OpenPort();
    std::int32_t pv1 = -1;
    ASSERT_TRUE(port.ReadPv1(pv1, MeterAddress));
    EXPECT_EQ(sim->LoggedFrames(), std::vector<std::string>{PvPollFrame});
}

} // namespace
