/*
 * Checks the text functions behind the status display against exact strings. ElapsedText formats
 * seconds, LostPortMessage words a lost port, and DescribeStatus turns one StatusFacts record into
 * the State, Connection, CurveFile and Archive lines. Each test fills a fresh, default-built
 * StatusFacts with just the fields for the line it compares, case by case.
 */
#include "app/meter/RunStatus.h"

#include <gtest/gtest.h>

namespace {

// Under an hour the time is mm:ss with both parts zero-padded; from 3600 s an unpadded hour comes
// first, so 36061 s = 10 h 1 min 1 s gives "10:01:01".
TEST(RunStatusTest, ElapsedTimeIsMinutesAndSecondsWithHoursWhenNeeded) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "00:00"}, {9, "00:09"}, {83, "01:23"}, {3599, "59:59"}, {3600, "1:00:00"}, {36061, "10:01:01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ElapsedText(c.seconds), c.text) << c.seconds;
}

// Recording appends ElapsedText of the elapsed seconds: 3725 s = 1 h 2 min 5 s gives "1:02:05".
// Tail shows TailSecondsLeft and ignores the elapsed time.
TEST(RunStatusTest, TheStateSaysWhatTheRecordingLoopDoes) {
    const struct {
        RunPhase phase;
        double elapsed;
        int tailLeft;
        const char* text;
        // The verdict defaults to empty. In these cases a verdict replaces "Idle", but the Tail
        // text stays unchanged even when a verdict is set.
        const char* verdict = "";
    } cases[] = {
        {RunPhase::Idle, 83, 12, "Idle"},
        {RunPhase::Recording, 83, 45, "Recording 01:23"},
        {RunPhase::Recording, 3725, 45, "Recording 1:02:05"},
        {RunPhase::Tail, 200, 12, "Meter finished \u2014 recording the last 12 s"},
        {RunPhase::Tail, 200, 1, "Meter finished \u2014 recording the last 1 s"},
        // After a run judged against a norm, its verdict.
        {RunPhase::Idle, 83, 0, "PASS \u2014 window index 62 %", "PASS \u2014 window index 62 %"},
        {RunPhase::Tail, 200, 1, "Meter finished \u2014 recording the last 1 s",
         "FAIL \u2014 no window index"},
    };
    for (const auto& c : cases) {
        StatusFacts facts;
        facts.Phase = c.phase;
        facts.ElapsedSeconds = c.elapsed;
        facts.TailSecondsLeft = c.tailLeft;
        facts.RunVerdict = c.verdict;
        EXPECT_EQ(DescribeStatus(facts).State, c.text);
    }
}

// "Connected" only once the meter has answered on the open port.
TEST(RunStatusTest, TheConnectionNamesThePortItsDeviceAndTheReason) {
    const struct {
        const char* device;
        bool connected;
        MeterAnswer answer;
        const char* failure;
        const char* text;
    } cases[] = {
        {"/dev/ttyUSB0", true, MeterAnswer::Answers, "", "Connected: COM1 (/dev/ttyUSB0)"},
        {"/dev/ttyUSB0", true, MeterAnswer::NotYet, "",
         "Port open: COM1 (/dev/ttyUSB0), no answer from the meter yet"},
        {"/dev/ttyUSB0", true, MeterAnswer::Silent, "",
         "Port open: COM1 (/dev/ttyUSB0), the meter does not answer"},
        {"/dev/ttyUSB0", false, MeterAnswer::Answers, "No such file or directory",
         "Not connected: COM1 (/dev/ttyUSB0): No such file or directory"},
        {"/dev/ttyUSB0", false, MeterAnswer::NotYet,
         "Permission denied on /dev/ttyUSB0: add your user to the group dialout (sudo usermod -aG dialout "
         "$USER) "
         "and log in again",
         "Not connected: COM1 (/dev/ttyUSB0): Permission denied on /dev/ttyUSB0: add your user to the group "
         "dialout "
         "(sudo usermod -aG dialout $USER) and log in again"},
        {"", false, MeterAnswer::NotYet, "", "Not connected: COM1"},
    };
    for (const auto& c : cases) {
        StatusFacts facts;
        facts.PortName = "COM1";
        facts.Device = c.device;
        facts.Connected = c.connected;
        facts.Answer = c.answer;
        facts.Failure = c.failure;
        EXPECT_EQ(DescribeStatus(facts).Connection, c.text);
    }
}

// The last argument decides whether the sentence about the recording going on with a gap appears.
TEST(RunStatusTest, ALostPortSaysWhatHappensNext) {
    EXPECT_EQ(
        LostPortMessage("COM1", "/dev/ttyUSB0", "Input/output error", true),
        "The meter's port COM1 (/dev/ttyUSB0) was lost (Input/output error). The recording goes on with a "
        "gap; Thermograph reconnects as soon as the port is back.");
    EXPECT_EQ(
        LostPortMessage("COM1", "/dev/ttyUSB0", "Input/output error", false),
        "The meter's port COM1 (/dev/ttyUSB0) was lost (Input/output error). Thermograph reconnects as soon "
        "as the port is back.");
}

// A named file is shown even with no points, no name with points gives "unsaved recording", and no
// name with no points gives an empty line.
TEST(RunStatusTest, TheCurveFileIsTheFileShownOrAnUnsavedRecording) {
    const struct {
        const char* name;
        bool points;
        const char* text;
    } cases[] = {
        {"", false, ""},
        {"", true, "unsaved recording"},
        {"reflow.Ps", true, "reflow.Ps"},
        {"empty.Ps", false, "empty.Ps"},
    };
    for (const auto& c : cases) {
        StatusFacts facts;
        facts.CurveFileName = c.name;
        facts.ChartHasPoints = c.points;
        EXPECT_EQ(DescribeStatus(facts).CurveFile, c.text);
    }
}

// A current archive file hides recovered runs. One or more recovered runs take the singular or
// plural wording, joined by commas. With no file, a failure reads "Archive stopped". More than 2
// waiting seconds reads "behind by N s". When behind, a failure replaces the file name even at 0
// s. Caught up shows only while at most 2 s are waiting, so 5 s still reads as behind.
TEST(RunStatusTest, TheArchiveShowsTheLastRunARecoveryOrAFailure) {
    const struct {
        const char* file;
        std::vector<std::string> recovered;
        const char* failure;
        int waiting;
        bool behind;
        bool caughtUp;
        const char* text;
    } cases[] = {
        {"", {}, "", 0, false, false, ""},
        {"runs/a.Ps", {}, "", 0, false, false, "Archive: runs/a.Ps"},
        {"", {"runs/a.Ps"}, "", 0, false, false, "Recovered the interrupted run runs/a.Ps"},
        {"",
         {"runs/a.Ps", "runs/b.Ps"},
         "",
         0,
         false,
         false,
         "Recovered the interrupted runs runs/a.Ps, runs/b.Ps"},
        {"runs/c.Ps", {"runs/a.Ps"}, "", 0, false, false, "Archive: runs/c.Ps"},
        {"", {}, "Cannot open file runs", 0, false, false, "Archive stopped: Cannot open file runs"},
        // Up to 2 s of waiting rows is an ordinary disk; more is behind.
        {"runs/c.Ps", {}, "", 2, false, false, "Archive: runs/c.Ps"},
        {"runs/c.Ps", {}, "", 3, false, false, "Archive behind by 3 s: runs/c.Ps"},
        {"runs/c.Ps", {}, "", 75, false, false, "Archive behind by 75 s: runs/c.Ps"},
        // A failed write is retried: the rows wait, and the reason stands until the disk takes them.
        {"runs/c.Ps",
         {},
         "Cannot write file runs/c.Ps",
         0,
         true,
         false,
         "Archive behind by 0 s: Cannot write file runs/c.Ps"},
        {"runs/c.Ps",
         {},
         "Cannot write file runs/c.Ps",
         9,
         true,
         false,
         "Archive behind by 9 s: Cannot write file runs/c.Ps"},
        {"runs/b.Ps",
         {},
         "Cannot create file runs/c.Ps",
         4,
         true,
         false,
         "Archive behind by 4 s: Cannot create file runs/c.Ps"},
        {"runs/c.Ps", {}, "", 0, false, true, "Archive caught up: runs/c.Ps"},
        {"runs/c.Ps", {}, "", 5, false, true, "Archive behind by 5 s: runs/c.Ps"},
    };
    for (const auto& c : cases) {
        StatusFacts facts;
        facts.ArchiveFile = c.file;
        facts.RecoveredRuns = c.recovered;
        facts.ArchiveFailure = c.failure;
        facts.ArchiveRowsWaiting = c.waiting;
        facts.ArchiveBehind = c.behind;
        facts.ArchiveCaughtUp = c.caughtUp;
        EXPECT_EQ(DescribeStatus(facts).Archive, c.text);
    }
}

} // namespace
