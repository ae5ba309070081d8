#pragma once

#include "meter/CommPort.h"

#include <gtest/gtest.h>

#include <cstdint>

// Against a meter whose every reply comes 150 ms late (after its own poll's 100 ms wait, within
// the next one's, whose identifier it does not carry): no poll takes the reply meant for the one
// before it, and a failed poll leaves its value as it was.
inline void ExpectNoPollTakesALateReply(TCommPort& port) {
    std::int32_t pv1 = -5;
    EXPECT_FALSE(port.ReadPv1(pv1, MeterAddress));
    EXPECT_EQ(pv1, -5);

    std::int32_t state = -5;
    EXPECT_FALSE(port.ReadRunState(state, MeterAddress)) << "line 1's temperature is no run state";
    EXPECT_EQ(state, -5);

    std::int32_t pv2 = -5;
    EXPECT_FALSE(port.ReadPv2(pv2, MeterAddress)) << "the stopped run state is no temperature";
    EXPECT_EQ(pv2, -5);
}
