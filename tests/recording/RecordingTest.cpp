#include "recording/Recording.h"

#include "curves/ElapsedTime.h"
#include "meter/CommPort.h"

#include <gtest/gtest.h>

#include <exception>
#include <optional>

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

void ExpectRow(const TickResult& result, double seconds, Expected expected) {
    EXPECT_EQ(result.Row.X, DaysFromSeconds(seconds));
    EXPECT_EQ(result.Row.Y[0], expected.Y1);
    EXPECT_EQ(result.Row.Y[1], expected.Y2);
}

// A recording that the meter accepted, some ticks into its run.
Recording RecordingFor(int ticks) {
    Recording recording;
    recording.Start(StartOutcome::Accepted);
    for (int i = 0; i < ticks; ++i)
        recording.Tick(Polls(200, 190, Running));
    return recording;
}

// The recording in its tail: the meter reported its stop on one tick.
Recording InTail() {
    Recording recording = RecordingFor(3);
    const TickResult released = recording.Tick(Polls(200, 190, Stopped));
    EXPECT_TRUE(released.ReleasesRun);
    return recording;
}

TEST(RecordingTest, StartsIdle) {
    const Recording recording;
    EXPECT_EQ(recording.Phase(), RunPhase::Idle);
    EXPECT_FALSE(recording.Ticking());
    EXPECT_FALSE(recording.RunDown());
    EXPECT_EQ(recording.ElapsedSeconds(), 0.0);
}

TEST(RecordingTest, AnAcceptedStartTicksFromOneSecondWithBothReadings) {
    Recording recording;
    recording.Start(StartOutcome::Accepted);
    EXPECT_EQ(recording.Phase(), RunPhase::Recording);
    ExpectRow(recording.Tick(Polls(235, 221, Running)), 1, {235.0, 221.0});
    const TickResult second = recording.Tick(Polls(236, 222, Running));
    ExpectRow(second, 2, {236.0, 222.0});
    EXPECT_FALSE(second.ReleasesRun);
    EXPECT_FALSE(second.EndsTicking);
    EXPECT_EQ(recording.StopCountdown(), 0);
}

TEST(RecordingTest, ARestartResetsTheTime) {
    Recording recording = RecordingFor(5);
    recording.Start(StartOutcome::Accepted);
    ExpectRow(recording.Tick(Polls(1, 2, Running)), 1, {1.0, 2.0});
}

TEST(RecordingTest, NegativeReadingsStayNegative) {
    Recording recording = RecordingFor(0);
    ExpectRow(recording.Tick(Polls(-25, -1, Running)), 1, {-25.0, -1.0});
}

TEST(RecordingTest, ARefusedStartFromIdleKeepsTheTicksOff) {
    Recording recording;
    recording.Start(StartOutcome::Refused);
    EXPECT_FALSE(recording.Ticking());
    EXPECT_TRUE(recording.RunDown()) << "Run stays down until it is pressed again";
    EXPECT_EQ(recording.Phase(), RunPhase::Idle);
    recording.Stop();
    EXPECT_FALSE(recording.RunDown());
}

TEST(RecordingTest, TheMeterFinishingReleasesRunOnceAndTheTailRecordsFortyFiveStoppedTicks) {
    Recording recording = RecordingFor(10);
    const TickResult first = recording.Tick(Polls(230, 220, Stopped));
    EXPECT_TRUE(first.ReleasesRun);
    EXPECT_FALSE(first.EndsTicking);
    EXPECT_EQ(recording.Phase(), RunPhase::Tail);
    EXPECT_EQ(recording.StopCountdown(), 1);
    EXPECT_EQ(recording.TailTicksLeft(), 44);

    int ticks = 1;
    TickResult last;
    while (recording.Ticking()) {
        last = recording.Tick(Polls(200, 190, Stopped));
        EXPECT_FALSE(last.ReleasesRun);
        ++ticks;
    }
    EXPECT_EQ(ticks, Recording::TailTicks);
    EXPECT_TRUE(last.EndsTicking);
    ExpectRow(last, 10 + Recording::TailTicks, {200.0, 190.0});
    EXPECT_EQ(recording.Phase(), RunPhase::Idle);
    EXPECT_EQ(recording.TailTicksLeft(), 0);
}

// The counted ticks need not follow one another: a running state in between does not reset the count.
TEST(RecordingTest, ARunningStateInTheTailDoesNotResetTheCount) {
    Recording recording = InTail();
    recording.Tick(Polls(200, 190, Stopped));
    recording.Tick(Polls(200, 190, Running));
    EXPECT_EQ(recording.StopCountdown(), 2);
    EXPECT_EQ(recording.Phase(), RunPhase::Tail);
    recording.Tick(Polls(200, 190, Stopped));
    EXPECT_EQ(recording.StopCountdown(), 3);
}

TEST(RecordingTest, AnUnansweredRunStatePollNeverCountsAsStopped) {
    Recording recording = RecordingFor(1);
    const TickResult result = recording.Tick(Polls(200, 190, std::nullopt));
    EXPECT_FALSE(result.ReleasesRun);
    EXPECT_EQ(recording.StopCountdown(), 0);
    EXPECT_EQ(recording.Phase(), RunPhase::Recording);
}

TEST(RecordingTest, AUserStopEndsTheTicksAtOnceWithNoTail) {
    Recording recording = RecordingFor(4);
    recording.Stop();
    EXPECT_EQ(recording.Phase(), RunPhase::Idle);
    EXPECT_FALSE(recording.RunDown());
    EXPECT_EQ(recording.ElapsedSeconds(), 4.0);
}

TEST(RecordingTest, AStartDuringTheTailRecordsAFreshRunFromOneSecond) {
    Recording recording = InTail();
    recording.Start(StartOutcome::Accepted);
    EXPECT_EQ(recording.Phase(), RunPhase::Recording);
    EXPECT_EQ(recording.StopCountdown(), 0);
    ExpectRow(recording.Tick(Polls(30, 31, Running)), 1, {30.0, 31.0});
}

// The tail goes on plotting with Run down; the next stopped state releases Run and the tail
// counts 45 from 0 again.
TEST(RecordingTest, AStartRefusedDuringTheTailKeepsTickingAndCountsTheTailAgain) {
    Recording recording = InTail();
    recording.Tick(Polls(200, 190, Stopped));
    ASSERT_EQ(recording.StopCountdown(), 2);
    const double elapsed = recording.ElapsedSeconds();

    recording.Start(StartOutcome::Refused);
    EXPECT_TRUE(recording.Ticking());
    EXPECT_EQ(recording.Phase(), RunPhase::Recording);
    EXPECT_EQ(recording.StopCountdown(), 0);

    const TickResult next = recording.Tick(Polls(199, 189, Stopped));
    ExpectRow(next, elapsed + 1, {199.0, 189.0});
    EXPECT_TRUE(next.ReleasesRun);
    EXPECT_EQ(recording.StopCountdown(), 1);
    int ticks = 1;
    while (recording.Ticking() && ticks < 100) {
        recording.Tick(Polls(199, 189, Stopped));
        ++ticks;
    }
    EXPECT_EQ(ticks, Recording::TailTicks);
}

TEST(RecordingTest, UnansweredTemperaturePollsGiveNullPoints) {
    Recording recording = RecordingFor(0);
    ExpectRow(recording.Tick(Polls(std::nullopt, 190, Running)), 1, {std::nullopt, 190.0});
    ExpectRow(recording.Tick(Polls(200, std::nullopt, Running)), 2, {200.0, std::nullopt});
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
        Recording recording = RecordingFor(2);
        const TickResult result = recording.Tick(c.Polls);
        SCOPED_TRACE(c.Polls.Completed);
        ExpectRow(result, 3, c.Row);
        EXPECT_FALSE(result.ReleasesRun);
        EXPECT_EQ(recording.Phase(), RunPhase::Recording);
    }
}

// While the port is away the run goes on with a gap; once it is back, readings follow at the
// seconds the ticks have counted.
TEST(RecordingTest, ALostPortLeavesAGapAndAReconnectGoesOnAtTheNextSecond) {
    Recording recording = RecordingFor(2);
    ExpectRow(recording.Tick(CutShort(0)), 3, {});
    ExpectRow(recording.Tick(std::nullopt), 4, {});
    ExpectRow(recording.Tick(std::nullopt), 5, {});
    EXPECT_EQ(recording.Phase(), RunPhase::Recording);
    ExpectRow(recording.Tick(Polls(240, 230, Running)), 6, {240.0, 230.0});
}

TEST(RecordingTest, TickTimesAreExactSecondsInDays) {
    Recording recording = RecordingFor(0);
    for (int second = 1; second <= 3601; ++second)
        ASSERT_EQ(recording.Tick(Polls(1, 1, Running)).Row.X, DaysFromSeconds(second)) << second;
}

} // namespace
