/*
 * Checks ReadMeterTick against a simulated meter that answers, one that stays silent, and a port
 * that was never opened. ReadMeterTick runs MeterTick::PollCount polls and fills the optional Pv1,
 * Pv2 and RunState fields. An unanswered poll only leaves its field empty. A port error stops the
 * polls and is stored in Failure.
 */
#include "meter/MeterTick.h"
#include "meter/CommPort.h"
#include "support/MeterSim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MeterTickTest, PollsBothLinesAndTheRunStateInOrder) {
    MeterSim sim;
    TCommPort port;
    port.SetPortName(sim.Path());
    port.SetBaud(9600);
    port.SetParityMode(2);
    port.SetDataBits(7);
    port.Open();

    const MeterTick tick = ReadMeterTick(port);
    EXPECT_EQ(tick.Completed, MeterTick::PollCount);
    EXPECT_FALSE(tick.Failure);
    ASSERT_TRUE(tick.Pv1 && tick.Pv2 && tick.RunState);
    EXPECT_GT(*tick.Pv1, 0);
    EXPECT_EQ(*tick.RunState, 0) << "the simulated meter starts stopped";
    // The first expected frame matches PvPollFrame in ProtocolSimTest, which a ReadPv1 call
    // produces, so the logged order pins the order of the polls.
    ASSERT_TRUE(sim.WaitForFrames(3));
    EXPECT_EQ(sim.LoggedFrames(),
              (std::vector<std::string>{"04 30 30 31 31 50 56 05", "04 30 30 31 31 50 32 05",
                                        "04 30 30 31 31 23 33 05"}));
}

TEST(MeterTickTest, AnUnansweredPollGivesNoValueAndThePollsGoOn) {
    MeterSim sim({"--silent"});
    TCommPort port;
    port.SetPortName(sim.Path());
    port.Open();

    const MeterTick tick = ReadMeterTick(port);
    EXPECT_EQ(tick.Completed, MeterTick::PollCount);
    EXPECT_FALSE(tick.Failure);
    EXPECT_FALSE(tick.Pv1 || tick.Pv2 || tick.RunState);
}

// The error ends the polls where it was raised and is kept for the window to report.
TEST(MeterTickTest, APortErrorEndsThePollsAndIsKept) {
    TCommPort closed;
    const MeterTick tick = ReadMeterTick(closed);
    EXPECT_EQ(tick.Completed, 0);
    ASSERT_TRUE(tick.Failure);
    try {
        // Failure is an exception pointer, and rethrowing it is the only way to check its type and
        // ErrorNumber.
        std::rethrow_exception(tick.Failure);
    } catch (const ECommError& error) {
        EXPECT_EQ(error.ErrorNumber, 7);
    }
}

} // namespace
