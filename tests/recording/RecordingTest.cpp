#include "recording/Recording.h"

#include "curves/ElapsedTime.h"
#include "meter/CommPort.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <exception>
#include <optional>
#include <vector>

namespace {

constexpr std::int32_t Running = 1;
constexpr std::int32_t Stopped = 0;

MeterTick Polls(std::optional<std::int32_t> pv1, std::optional<std::int32_t> pv2,
                std::optional<std::int32_t> runState) {
    MeterTick tick;
    tick.Pv1 = pv1;
    tick.Pv2 = pv2;
    tick.RunState = runState;
    tick.Completed = MeterTick::PollCount;
    return tick;
}

// Polls that a port error ended before poll number completed + 1.
MeterTick CutShort(int completed, std::optional<std::int32_t> pv1 = std::nullopt) {
    MeterTick tick;
    tick.Pv1 = pv1;
    tick.Completed = completed;
    tick.Failure = std::make_exception_ptr(ECommError(10));
    return tick;
}

struct Expected {
    std::optional<double> Y1;
    std::optional<double> Y2;
};

using std::chrono::milliseconds;
using std::chrono::seconds;

// A recording with a clock in the test's hands: a tick comes a second after the last unless the
// test says otherwise, as the timer's ticks do.
struct Clocked {
    void Start(StartOutcome outcome) { recording.Start(outcome, now); }
    TickResult Tick(const std::optional<MeterTick>& polls, milliseconds after = seconds(1)) {
        now += after;
        return recording.Tick(polls, now);
    }

    Recording recording;
    MonotonicTime now = MonotonicTime() + seconds(1000);
};

// The tick's own row, the last of its rows.
void ExpectRow(const TickResult& result, double seconds, Expected expected) {
    ASSERT_FALSE(result.Rows.empty());
    const TickRow& row = result.Rows.back();
    EXPECT_EQ(row.X, DaysFromSeconds(seconds));
    EXPECT_EQ(row.Y[0], expected.Y1);
    EXPECT_EQ(row.Y[1], expected.Y2);
}

// A tick that filled no missed second: its one row.
void ExpectOnlyRow(const TickResult& result, double seconds, Expected expected) {
    EXPECT_EQ(result.Rows.size(), 1u);
    ExpectRow(result, seconds, expected);
}

// A recording that the meter accepted, some ticks into its run.
Clocked RecordingFor(int ticks) {
    Clocked run;
    run.Start(StartOutcome::Accepted);
    for (int i = 0; i < ticks; ++i)
        run.Tick(Polls(200, 190, Running));
    return run;
}

// The recording in its tail: the meter reported its stop on one tick.
Clocked InTail() {
    Clocked run = RecordingFor(3);
    const TickResult released = run.Tick(Polls(200, 190, Stopped));
    EXPECT_TRUE(released.ReleasesRun);
    return run;
}

TEST(RecordingTest, StartsIdle) {
    const Recording recording;
    EXPECT_EQ(recording.Phase(), RunPhase::Idle);
    EXPECT_FALSE(recording.Ticking());
    EXPECT_FALSE(recording.RunDown());
    EXPECT_EQ(recording.ElapsedSeconds(), 0.0);
}

TEST(RecordingTest, AnAcceptedStartTicksFromOneSecondWithBothReadings) {
    Clocked run;
    run.Start(StartOutcome::Accepted);
    EXPECT_EQ(run.recording.Phase(), RunPhase::Recording);
    ExpectOnlyRow(run.Tick(Polls(235, 221, Running)), 1, {235.0, 221.0});
    const TickResult second = run.Tick(Polls(236, 222, Running));
    ExpectOnlyRow(second, 2, {236.0, 222.0});
    EXPECT_FALSE(second.ReleasesRun);
    EXPECT_FALSE(second.EndsTicking);
    EXPECT_EQ(run.recording.StopCountdown(), 0);
}

TEST(RecordingTest, ARestartResetsTheTime) {
    Clocked run = RecordingFor(5);
    run.Start(StartOutcome::Accepted);
    ExpectOnlyRow(run.Tick(Polls(1, 2, Running)), 1, {1.0, 2.0});
}

TEST(RecordingTest, NegativeReadingsStayNegative) {
    Clocked run = RecordingFor(0);
    ExpectOnlyRow(run.Tick(Polls(-25, -1, Running)), 1, {-25.0, -1.0});
}

TEST(RecordingTest, ARefusedStartFromIdleKeepsTheTicksOff) {
    Clocked run;
    run.Start(StartOutcome::Refused);
    EXPECT_FALSE(run.recording.Ticking());
    EXPECT_TRUE(run.recording.RunDown()) << "Run stays down until it is pressed again";
    EXPECT_EQ(run.recording.Phase(), RunPhase::Idle);
    run.recording.Stop();
    EXPECT_FALSE(run.recording.RunDown());
}

TEST(RecordingTest, TheMeterFinishingReleasesRunOnceAndTheTailRecordsFortyFiveStoppedTicks) {
    Clocked run = RecordingFor(10);
    const TickResult first = run.Tick(Polls(230, 220, Stopped));
    EXPECT_TRUE(first.ReleasesRun);
    EXPECT_FALSE(first.EndsTicking);
    EXPECT_EQ(run.recording.Phase(), RunPhase::Tail);
    EXPECT_EQ(run.recording.StopCountdown(), 1);
    EXPECT_EQ(run.recording.TailTicksLeft(), 44);

    int ticks = 1;
    TickResult last;
    while (run.recording.Ticking()) {
        last = run.Tick(Polls(200, 190, Stopped));
        EXPECT_FALSE(last.ReleasesRun);
        ++ticks;
    }
    EXPECT_EQ(ticks, Recording::TailTicks);
    EXPECT_TRUE(last.EndsTicking);
    ExpectOnlyRow(last, 10 + Recording::TailTicks, {200.0, 190.0});
    EXPECT_EQ(run.recording.Phase(), RunPhase::Idle);
    EXPECT_EQ(run.recording.TailTicksLeft(), 0);
}

// The counted ticks need not follow one another: a running state in between does not reset the count.
TEST(RecordingTest, ARunningStateInTheTailDoesNotResetTheCount) {
    Clocked run = InTail();
    run.Tick(Polls(200, 190, Stopped));
    run.Tick(Polls(200, 190, Running));
    EXPECT_EQ(run.recording.StopCountdown(), 2);
    EXPECT_EQ(run.recording.Phase(), RunPhase::Tail);
    run.Tick(Polls(200, 190, Stopped));
    EXPECT_EQ(run.recording.StopCountdown(), 3);
}

TEST(RecordingTest, AnUnansweredRunStatePollNeverCountsAsStopped) {
    Clocked run = RecordingFor(1);
    const TickResult result = run.Tick(Polls(200, 190, std::nullopt));
    EXPECT_FALSE(result.ReleasesRun);
    EXPECT_EQ(run.recording.StopCountdown(), 0);
    EXPECT_EQ(run.recording.Phase(), RunPhase::Recording);
}

TEST(RecordingTest, AUserStopEndsTheTicksAtOnceWithNoTail) {
    Clocked run = RecordingFor(4);
    run.recording.Stop();
    EXPECT_EQ(run.recording.Phase(), RunPhase::Idle);
    EXPECT_FALSE(run.recording.RunDown());
    EXPECT_EQ(run.recording.ElapsedSeconds(), 4.0);
}

TEST(RecordingTest, AStartDuringTheTailRecordsAFreshRunFromOneSecond) {
    Clocked run = InTail();
    run.Start(StartOutcome::Accepted);
    EXPECT_EQ(run.recording.Phase(), RunPhase::Recording);
    EXPECT_EQ(run.recording.StopCountdown(), 0);
    ExpectOnlyRow(run.Tick(Polls(30, 31, Running)), 1, {30.0, 31.0});
}

// The tail goes on plotting with Run down; the next stopped state releases Run and the tail
// counts 45 from 0 again.
TEST(RecordingTest, AStartRefusedDuringTheTailKeepsTickingAndCountsTheTailAgain) {
    Clocked run = InTail();
    run.Tick(Polls(200, 190, Stopped));
    ASSERT_EQ(run.recording.StopCountdown(), 2);
    const double elapsed = run.recording.ElapsedSeconds();

    run.Start(StartOutcome::Refused);
    EXPECT_TRUE(run.recording.Ticking());
    EXPECT_EQ(run.recording.Phase(), RunPhase::Recording);
    EXPECT_EQ(run.recording.StopCountdown(), 0);

    const TickResult next = run.Tick(Polls(199, 189, Stopped));
    ExpectOnlyRow(next, elapsed + 1, {199.0, 189.0});
    EXPECT_TRUE(next.ReleasesRun);
    EXPECT_EQ(run.recording.StopCountdown(), 1);
    int ticks = 1;
    while (run.recording.Ticking() && ticks < 100) {
        run.Tick(Polls(199, 189, Stopped));
        ++ticks;
    }
    EXPECT_EQ(ticks, Recording::TailTicks);
}

TEST(RecordingTest, UnansweredTemperaturePollsGiveNullPoints) {
    Clocked run = RecordingFor(0);
    ExpectOnlyRow(run.Tick(Polls(std::nullopt, 190, Running)), 1, {std::nullopt, 190.0});
    ExpectOnlyRow(run.Tick(Polls(200, std::nullopt, Running)), 2, {200.0, std::nullopt});
}

// A port error ends the polls at the one that raised it: what came before is kept, the rest
// of the tick is a gap, and the run state is not looked at.
TEST(RecordingTest, PollsCutShortByALostPortKeepWhatCameBefore) {
    const struct {
        MeterTick Polls;
        Expected Row;
    } cases[] = {
        {CutShort(0), {std::nullopt, std::nullopt}},
        {CutShort(1, 210), {210.0, std::nullopt}},
        {[] {
             MeterTick polls = Polls(210, 205, std::nullopt);
             polls.Completed = 2;
             polls.Failure = std::make_exception_ptr(ECommError(10));
             return polls;
         }(),
         {210.0, 205.0}},
    };
    for (const auto& c : cases) {
        Clocked run = RecordingFor(2);
        const TickResult result = run.Tick(c.Polls);
        SCOPED_TRACE(c.Polls.Completed);
        ExpectOnlyRow(result, 3, c.Row);
        EXPECT_FALSE(result.ReleasesRun);
        EXPECT_EQ(run.recording.Phase(), RunPhase::Recording);
    }
}

// While the port is away the run goes on with a gap; once it is back, readings follow at the
// next seconds.
TEST(RecordingTest, ALostPortLeavesAGapAndAReconnectGoesOnAtTheNextSecond) {
    Clocked run = RecordingFor(2);
    ExpectOnlyRow(run.Tick(CutShort(0)), 3, {});
    ExpectOnlyRow(run.Tick(std::nullopt), 4, {});
    ExpectOnlyRow(run.Tick(std::nullopt), 5, {});
    EXPECT_EQ(run.recording.Phase(), RunPhase::Recording);
    ExpectOnlyRow(run.Tick(Polls(240, 230, Running)), 6, {240.0, 230.0});
}

TEST(RecordingTest, TickTimesAreExactSecondsInDays) {
    Clocked run = RecordingFor(0);
    for (int second = 1; second <= 3601; ++second) {
        const TickResult result = run.Tick(Polls(1, 1, Running));
        ASSERT_EQ(result.Rows.size(), 1u) << second;
        ASSERT_EQ(result.Rows.back().X, DaysFromSeconds(second)) << second;
    }
}

// A point's x is the whole seconds since the start by the clock: a second that no tick recorded
// (a tick skipped while the last exchange was still timing out) gets a null point, and the points
// after it keep their seconds instead of coming early. Ticks that come early still get a second each.
TEST(RecordingTest, SecondsThatNoTickRecordedGetNullPointsAndLaterPointsKeepTheirSeconds) {
    const struct {
        const char* What;
        std::vector<int> AfterMs; // each tick's distance from the one before (the first's from the start)
        std::vector<std::vector<double>> Seconds; // each tick's rows, its own last
    } cases[] = {
        {"on time", {1000, 1000, 1000}, {{1}, {2}, {3}}},
        {"late within its second", {1000, 1900, 200}, {{1}, {2}, {3}}},
        {"one tick skipped", {1000, 2000, 1000}, {{1}, {2, 3}, {4}}},
        {"a long gap", {1000, 5300, 700}, {{1}, {2, 3, 4, 5, 6}, {7}}},
        {"early ticks", {300, 300, 300}, {{1}, {2}, {3}}},
        {"early ticks, then a gap", {300, 300, 4500}, {{1}, {2}, {3, 4, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Clocked run;
        run.Start(StartOutcome::Accepted);
        for (std::size_t tick = 0; tick < c.AfterMs.size(); ++tick) {
            SCOPED_TRACE(tick);
            const TickResult result = run.Tick(Polls(200, 190, Running), milliseconds(c.AfterMs[tick]));
            const std::vector<double>& seconds = c.Seconds[tick];
            ASSERT_EQ(result.Rows.size(), seconds.size());
            for (std::size_t i = 0; i + 1 < seconds.size(); ++i) {
                EXPECT_EQ(result.Rows[i].X, DaysFromSeconds(seconds[i])) << i;
                EXPECT_EQ(result.Rows[i].Y, (std::array<std::optional<double>, 2>{})) << i;
            }
            ExpectRow(result, seconds.back(), {200.0, 190.0});
            EXPECT_EQ(run.recording.ElapsedSeconds(), seconds.back());
        }
    }
}

// The seconds a gap fills are no ticks: the tail counts only the ticks that read the stopped state.
TEST(RecordingTest, TheTailCountsTicksNotTheSecondsAGapFills) {
    Clocked run = InTail();
    const double elapsed = run.recording.ElapsedSeconds();
    const TickResult late = run.Tick(Polls(200, 190, Stopped), seconds(4));
    EXPECT_EQ(late.Rows.size(), 4u);
    ExpectRow(late, elapsed + 4, {200.0, 190.0});
    EXPECT_EQ(run.recording.StopCountdown(), 2);
}

// A refused start leaves the run's clock as it was: the tail's points stay at its seconds.
TEST(RecordingTest, ARefusedStartKeepsTheRunsClock) {
    Clocked run = InTail();
    const double elapsed = run.recording.ElapsedSeconds();
    run.Start(StartOutcome::Refused);
    ExpectRow(run.Tick(Polls(200, 190, Stopped), seconds(3)), elapsed + 3, {200.0, 190.0});
}

// Without an accepted start there is no clock to go by: each tick is a second more, however far
// apart they come.
TEST(RecordingTest, BeforeAnyStartEachTickIsASecondMore) {
    Recording recording;
    const MonotonicTime now = MonotonicTime() + seconds(50);
    ExpectOnlyRow(recording.Tick(Polls(1, 2, Running), now), 1, {1.0, 2.0});
    ExpectOnlyRow(recording.Tick(Polls(1, 2, Running), now + seconds(30)), 2, {1.0, 2.0});
}

} // namespace
