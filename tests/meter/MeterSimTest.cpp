// The simulated meter on its own: raw frames written through a plain descriptor, replies read back
// byte for byte. Nothing of the program's serial code is used, so a fault on either side shows.

#include "support/MeterSim.h"
#include "profile/GridFile.h"
#include "profile/GridModel.h"
#include "profile/ProfileColumns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A request starts with EOT and the address; a poll ends with ENQ; a select or a data reply wraps
// its text in STX…ETX plus a check byte; ACK or NAK answers a select.
constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char EOT = 0x04;
constexpr char ENQ = 0x05;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;

// Block check: the XOR of every byte given, 0 for an empty string.
char Xor(const std::string& bytes) {
    char check = 0;
    for (char byte : bytes) {
        check = static_cast<char>(check ^ byte);
    }
    return check;
}

// The address part of every request: EOT, two '0' characters and the unit digit twice.
std::string Address(char unit) {
    return std::string{EOT, '0', '0', unit, unit};
}

// A poll is the address, the identifier and ENQ, with no check byte.
std::string Poll(const std::string& id, char unit = '1') {
    return Address(unit) + id + ENQ;
}

// The check byte covers the identifier, the data and ETX, but not STX or the address.
std::string Select(const std::string& id, const std::string& data, char unit = '1') {
    const std::string text = id + data + ETX;
    return Address(unit) + STX + text + Xor(text);
}

// Same text and check byte as a select, without the address.
std::string DataReply(const std::string& id, const std::string& data) {
    const std::string text = id + data + ETX;
    return STX + text + Xor(text);
}

// The data characters of a well-formed data reply to a poll of id; fails the test otherwise.
std::string DataOf(const std::string& reply, const std::string& id, std::size_t width) {
    // STX, two identifier characters, width data characters, ETX and the check byte make width + 5
    // bytes, e.g. 9 for a four-character reading and 10 for a segment value.
    EXPECT_EQ(reply.size(), width + 5);
    // Returns before the indexing below, which would read out of range on a reply of the wrong
    // length.
    if (reply.size() != width + 5) {
        return {};
    }
    EXPECT_EQ(reply.substr(0, 3), STX + id);
    EXPECT_EQ(reply[width + 3], ETX);
    // The check byte is recomputed over the identifier, the data and ETX, the bytes from index 1
    // to width + 3.
    EXPECT_EQ(reply.back(), Xor(reply.substr(1, width + 3)));
    return reply.substr(3, width);
}

// A four-character reading such as " 250": digits right-aligned behind blanks.
int Reading(const std::string& data) {
    // All blanks, or anything but digits after the blanks, fails the test, so signed or decimal
    // readings are rejected; atoi then turns " 250" into 250.
    const std::size_t first = data.find_first_not_of(' ');
    EXPECT_NE(first, std::string::npos) << '"' << data << '"';
    EXPECT_EQ(data.find_first_not_of("0123456789", first), std::string::npos) << '"' << data << '"';
    return std::atoi(data.c_str());
}

// The program's end of the simulated line, driven by hand.
class RawLine {
public:
    // Opened non-blocking and without becoming the controlling terminal, because Receive waits
    // with poll. Throws when the path cannot be opened.
    explicit RawLine(const std::string& path)
        : fd(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
        if (fd < 0) {
            throw std::runtime_error("cannot open " + path);
        }
    }
    ~RawLine() { close(fd); }
    // Not copyable, because the destructor closes the descriptor and a copy would close it a
    // second time.
    RawLine(const RawLine&) = delete;
    RawLine& operator=(const RawLine&) = delete;

    int Descriptor() const { return fd; }

    void Send(const std::string& bytes) {
        // A short or failed write fails the test.
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Whatever arrives until count bytes are in or the timeout passes.
    std::string Receive(std::size_t count, std::chrono::milliseconds timeout = 2s) {
        // One deadline for the whole call, so that several partial reads share the timeout.
        const Clock::time_point deadline = Clock::now() + timeout;
        std::string received;
        while (received.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd readable{fd, POLLIN, 0};
            // An elapsed deadline or a poll timeout or error ends the loop and returns whatever
            // arrived, so a short reply shows as a shorter string.
            if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
                break;
            }
            char buffer[64];
            // Reads no more than is still missing, which leaves the bytes of a following reply
            // queued for the next Receive.
            const ssize_t got = read(fd, buffer, std::min(sizeof buffer, count - received.size()));
            if (got > 0) {
                received.append(buffer, static_cast<std::size_t>(got));
            }
        }
        return received;
    }

    // Collects replyLength bytes, or whatever arrives within the default two seconds.
    std::string Exchange(const std::string& request, std::size_t replyLength) {
        Send(request);
        return Receive(replyLength);
    }

private:
    int fd;
};

// Same format as the simulator's frame log, so Hex of a request can be compared with a
// LoggedFrames entry.
std::string Hex(const std::string& bytes) {
    std::string text;
    for (unsigned char byte : bytes) {
        static const char digits[] = "0123456789ABCDEF";
        text += text.empty() ? "" : " ";
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

TEST(MeterSimFrames, PollRepliesCarryIdentifierDataAndBlockCheck) {
    MeterSim sim;
    RawLine line(sim.Path());

    // A fresh simulator reports run state 0000.
    EXPECT_EQ(line.Exchange(Poll("#3"), 9), DataReply("#3", "0000"));
    for (const std::string id : {"PV", "P2"}) {
        // Both temperature lines answer with four-character readings.
        const int temperature = Reading(DataOf(line.Exchange(Poll(id), 9), id, 4));
        EXPECT_GE(temperature, 15) << id << " should start near room temperature";
        EXPECT_LE(temperature, 35) << id << " should start near room temperature";
    }
    // An identifier the meter does not know is answered with EOT: nothing to report.
    EXPECT_EQ(line.Exchange(Poll("Q9"), 1), std::string(1, EOT));

    // Each request is logged once in the order sent, including the poll with the unknown
    // identifier.
    EXPECT_EQ(sim.LoggedFrames(),
              (std::vector<std::string>{"04 30 30 31 31 23 33 05", "04 30 30 31 31 50 56 05",
                                        "04 30 30 31 31 50 32 05", "04 30 30 31 31 51 39 05"}));
}

TEST(MeterSimFrames, SelectIsAcknowledgedOnlyWithValidCheckAndData) {
    struct Case {
        std::string request;
        char reply;
    };
    // Flipping the low bit of the last byte spoils only the check byte, so the check alone causes
    // the NAK.
    std::string badCheck = Select("l2", "0181");
    badCheck.back() = static_cast<char>(badCheck.back() ^ 1);
    // Accepted: a four-digit level or time, a rate of two digits, point and two decimals, a rate
    // of -0.01, and run state 0000. Refused: run state 0002, segments 9 and 0, levels with a
    // point, five digits or a sign, other rate layouts, -0.02, and an unknown letter.
    const std::vector<Case> cases{
        {Select("l2", "0180"), ACK},  {Select("r2", "01.25"), ACK}, {Select("r2", "-0.01"), ACK},
        {Select("t2", "0003"), ACK},  {Select("#3", "0000"), ACK},  {badCheck, NAK},
        {Select("#3", "0002"), NAK},  {Select("l9", "0100"), NAK},  {Select("l0", "0100"), NAK},
        {Select("l2", "02.5"), NAK},  {Select("l2", "01800"), NAK}, {Select("l2", "-001"), NAK},
        {Select("r2", "1.234"), NAK}, {Select("r2", "-0.02"), NAK}, {Select("r2", "01.2"), NAK},
        {Select("x2", "0100"), NAK},
    };
    MeterSim sim;
    RawLine line(sim.Path());
    for (const Case& c : cases) {
        EXPECT_EQ(line.Exchange(c.request, 1), std::string(1, c.reply)) << Hex(c.request);
    }
    // Only the acknowledged writes changed the stored segment.
    EXPECT_EQ(DataOf(line.Exchange(Poll("l2"), 10), "l2", 5), "00180");
    // -0.01 was acknowledged after 01.25, so the later accepted rate is stored.
    EXPECT_EQ(DataOf(line.Exchange(Poll("r2"), 10), "r2", 5), "-0.01");
    EXPECT_EQ(DataOf(line.Exchange(Poll("t2"), 10), "t2", 5), "00003");
}

TEST(MeterSimFrames, SegmentValuesReadBackAsWritten) {
    struct Case {
        std::string id;
        std::string written;
        std::string read;
    };
    // Rates read back in the five-character layout, with a blank read as 0 and -0.00 stored as
    // 00.00. Four-digit levels and times are widened with a leading zero, and blanks read as
    // zeros.
    const std::vector<Case> cases{
        {"r1", "01.50", "01.50"}, {"r8", "99.99", "99.99"}, {"r3", "-0.00", "00.00"},
        {"r4", " 2.50", "02.50"}, {"l5", "0250", "00250"},  {"l6", " 240", "00240"},
        {"t7", "9999", "09999"},  {"t1", "0000", "00000"},
    };
    MeterSim sim;
    RawLine line(sim.Path());
    for (const Case& c : cases) {
        // Stops the test on a refused write, because the read-back would then see an earlier
        // value.
        ASSERT_EQ(line.Exchange(Select(c.id, c.written), 1), std::string(1, ACK)) << c.id << " " << c.written;
        EXPECT_EQ(DataOf(line.Exchange(Poll(c.id), 10), c.id, 5), c.read) << c.id << " " << c.written;
    }
}

TEST(MeterSimFrames, StreamIsCutIntoFramesWhateverTheChunks) {
    MeterSim sim;
    RawLine line(sim.Path());
    // Segment 1 gets time 0042, so the t1 poll later in the stream has a known answer.
    ASSERT_EQ(line.Exchange(Select("t1", "0042"), 1), std::string(1, ACK));

    // Line noise, a poll for another unit, a request cut off by the next EOT, then two polls back to
    // back, delivered one byte per write: only the two polls are answered, in order.
    const std::string cutOff = Address('1').substr(0, 3);
    const std::string stream = "\r\n?" + Poll("PV", '2') + "xy" + cutOff + Poll("#3") + Poll("t1");
    // One write per byte, so the simulator must piece frames together across reads.
    for (char byte : stream) {
        line.Send(std::string(1, byte));
    }
    // 19 bytes: the 9-byte run-state reply, then the 10-byte segment-time reply.
    EXPECT_EQ(line.Receive(19), DataReply("#3", "0000") + DataReply("t1", "00042"));
    // Nothing else was queued behind them.
    EXPECT_EQ(line.Exchange(Poll("#3"), 9), DataReply("#3", "0000"));

    const std::vector<std::string> frames = sim.LoggedFrames();
    // Six frames: the earlier select, the other unit's poll, the cut-off address, the two polls
    // and the final run-state poll. The leading noise and "xy" belong to no frame.
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(frames[1], Hex(Poll("PV", '2')));
    EXPECT_EQ(frames[2], Hex(cutOff));
    EXPECT_EQ(frames[3], Hex(Poll("#3")));
}

TEST(MeterSimFrames, AnswersOnlyAtItsOwnAddress) {
    MeterSim sim({"--address", "7"});
    RawLine line(sim.Path());
    // Both requests are for unit 1 and go unanswered; had the select been taken, the run state
    // below would read 0001.
    line.Send(Poll("#3", '1') + Select("#3", "0001", '1'));
    // Had the two requests for unit 1 been answered, their replies would come first.
    EXPECT_EQ(line.Exchange(Poll("#3", '7'), 9), DataReply("#3", "0000"));
    // The same select at unit 7 is acknowledged, and the run state then reads 0001.
    EXPECT_EQ(line.Exchange(Select("#3", "0001", '7'), 1), std::string(1, ACK));
    EXPECT_EQ(line.Exchange(Poll("#3", '7'), 9), DataReply("#3", "0001"));
}

TEST(MeterSimProfile, DemoProfileIsAPlausibleReworkProfile) {
    MeterSim sim;
    RawLine line(sim.Path());
    std::vector<double> rates;
    std::vector<int> levels;
    // Segments 1 to 8, with rates parsed by atof and levels by atoi from the five-character data.
    for (char segment = '1'; segment <= '8'; ++segment) {
        const std::string id(1, segment);
        rates.push_back(std::atof(DataOf(line.Exchange(Poll("r" + id), 10), "r" + id, 5).c_str()));
        levels.push_back(std::atoi(DataOf(line.Exchange(Poll("l" + id), 10), "l" + id, 5).c_str()));
    }
    // The first -0.01 marks the profile's end; the segments before it are the used ones.
    const auto end = std::find(rates.begin(), rates.end(), -0.01);
    ASSERT_NE(end, rates.end()) << "the profile should end with a rate of -0.01";
    const std::size_t used = static_cast<std::size_t>(end - rates.begin());
    ASSERT_GE(used, 3u) << "preheat, soak, peak at least";
    EXPECT_TRUE(std::all_of(end, rates.end(), [](double rate) { return rate == -0.01; }));
    EXPECT_TRUE(std::all_of(rates.begin(), end, [](double rate) { return rate >= 0; }));
    // The peak is sought only among used segments, so levels after the end mark do not count.
    const auto peak = std::max_element(levels.begin(), levels.begin() + used);
    EXPECT_GE(*peak, 235);
    EXPECT_LE(*peak, 255);
    // Levels may not fall from segment 1 up to the peak, and the last used level lies below the
    // peak.
    EXPECT_TRUE(std::is_sorted(levels.begin(), peak + 1)) << "heats up to the peak";
    EXPECT_LT(levels[used - 1], *peak) << "cools after the peak";
}

// The demonstration starts the simulator with its quick profile and a table whose one row is that
// profile, so that the profile drawn over the run is the one the meter runs.
TEST(MeterSimProfile, TheDemoTableHoldsTheQuickProfile) {
    MeterSim sim({"--quick-profile"});
    RawLine line(sim.Path());
    GridModel grid;
    // Row 1 is the profile's row, and its column 0 must read Demo.
    ASSERT_TRUE(LoadGridFile(grid, METERSIM_SOURCE_DIR "/QuickProfile.dt"));
    ASSERT_GE(grid.RowCount(), 2);
    ASSERT_EQ(grid.DisplayText(0, 1), "Demo");
    const auto cell = [&](int col) { return grid.DisplayText(col, 1); };
    // Walks the segments until the meter's rate turns negative, the end mark. There the table's
    // rate cell must be empty or negative as well, and the test ends.
    for (int segment = 1; segment <= SegmentCount; ++segment) {
        const std::string id = std::to_string(segment);
        const std::string rate = DataOf(line.Exchange(Poll("r" + id), 10), "r" + id, 5);
        SCOPED_TRACE("segment " + id);
        if (std::atof(rate.c_str()) < 0) {
            EXPECT_TRUE(cell(RateColumn(segment)).empty() || std::atof(cell(RateColumn(segment)).c_str()) < 0)
                << "the table's profile goes on where the meter's ends";
            return;
        }
        // Compared as numbers, so differences in zero padding between table and meter do not
        // count.
        EXPECT_DOUBLE_EQ(std::atof(cell(RateColumn(segment)).c_str()), std::atof(rate.c_str()));
        EXPECT_EQ(std::atoi(cell(LevelColumn(segment)).c_str()),
                  std::atoi(DataOf(line.Exchange(Poll("l" + id), 10), "l" + id, 5).c_str()));
        EXPECT_EQ(std::atoi(cell(TimeColumn(segment)).c_str()),
                  std::atoi(DataOf(line.Exchange(Poll("t" + id), 10), "t" + id, 5).c_str()));
    }
    // Reached only when no segment up to SegmentCount had a negative rate.
    ADD_FAILURE() << "the quick profile has no end mark";
}

TEST(MeterSimProcess, RunRampsStepsHoldsAndEndsWithTheProfile) {
    // Simulated time runs 600 times faster than wall time, so one wall second is ten simulated
    // minutes.
    constexpr double speed = 600;
    MeterSim sim({"--speed", "600"});
    RawLine line(sim.Path());
    auto readPv = [&](const std::string& id) { return Reading(DataOf(line.Exchange(Poll(id), 9), id, 4)); };
    // Ramp at 30 degC/min to 100, then jump to 200 and hold 10 min, then end.
    for (const auto& [id, data] : std::vector<std::pair<std::string, std::string>>{{"r1", "30.00"},
                                                                                   {"l1", "0100"},
                                                                                   {"t1", "0000"},
                                                                                   {"r2", "00.00"},
                                                                                   {"l2", "0200"},
                                                                                   {"t2", "0010"},
                                                                                   {"r3", "-0.01"}}) {
        // Any refused segment write stops the test, since the run checks below rely on this
        // profile.
        ASSERT_EQ(line.Exchange(Select(id, data), 1), std::string(1, ACK)) << id;
    }
    const int start = readPv("PV");
    // The clock starts before the start select, so simulatedMinutes can only overstate how long
    // the run has been going.
    const Clock::time_point started = Clock::now();
    ASSERT_EQ(line.Exchange(Select("#3", "0001"), 1), std::string(1, ACK));
    ASSERT_EQ(line.Exchange(Poll("#3"), 9), DataReply("#3", "0001"));

    auto simulatedMinutes = [&] {
        return std::chrono::duration<double>(Clock::now() - started).count() * speed / 60;
    };
    int pv = start;
    int p2 = start;
    while (pv < 195) {
        p2 = readPv("P2");
        pv = readPv("PV");
        // Measured after the reading, so the run cannot have been going any longer than this.
        const double minutes = simulatedMinutes();
        // Only during the ramp's nominal time of (100 - start) / 30 minutes, e.g. 2.5 minutes from
        // 25; after that, the step to 200 allows any rise.
        if (minutes < (100 - start) / 30.0) {
            // The reading may lead the 30-per-minute ramp line by at most 4.
            ASSERT_LE(pv, start + 30 * minutes + 4) << "faster than the ramp rate";
        }
        // 60 simulated minutes is six wall seconds at this speed.
        ASSERT_LT(minutes, 60) << "line 1 never reached the held level";
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_LT(p2, pv - 10) << "line 2 should lag behind line 1";

    std::string state;
    int highest = pv;
    // Polls the run state until it leaves 0001, keeping the highest PV seen meanwhile.
    while ((state = DataOf(line.Exchange(Poll("#3"), 9), "#3", 4)) == "0001") {
        highest = std::max(highest, readPv("PV"));
        ASSERT_LT(simulatedMinutes(), 120) << "the run did not end with the profile";
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(state, "0000");
    // The 10-minute hold must be over before the run state reads 0000.
    EXPECT_GE(simulatedMinutes(), 10) << "ended before the hold time was over";
    // Up to 4 above the held 200 is allowed.
    EXPECT_LE(highest, 204) << "line 1 should settle at the level, not overshoot it";
}

TEST(MeterSimFaults, EachFaultSpoilsTheAnswerAsAdvertised) {
    {
        MeterSim sim({"--nak"});
        RawLine line(sim.Path());
        // With --nak the start select is refused, and the run state must still read 0000.
        EXPECT_EQ(line.Exchange(Select("#3", "0001"), 1), std::string(1, NAK));
        EXPECT_EQ(line.Exchange(Poll("#3"), 9), DataReply("#3", "0000")) << "a refused start must not run";
    }
    {
        MeterSim sim({"--short"});
        RawLine line(sim.Path());
        // With --short, only the first five bytes of the run-state reply arrive.
        EXPECT_EQ(line.Exchange(Poll("#3"), 5), (std::string{STX, '#', '3', '0', '0'}));
        // Selects are still answered, and nothing of the cut reply trails in front of the ACK.
        EXPECT_EQ(line.Exchange(Select("#3", "0000"), 1), std::string(1, ACK));
    }
    // With --garbage, a poll and a select each get one byte that is neither STX nor ACK, so it can
    // begin neither a data reply nor an acknowledgement.
    for (const std::string& request : {Poll("PV"), Select("#3", "0001")}) {
        MeterSim sim({"--garbage"});
        RawLine line(sim.Path());
        const std::string reply = line.Exchange(request, 1);
        ASSERT_EQ(reply.size(), 1u) << Hex(request);
        EXPECT_NE(reply[0], STX) << Hex(request);
        EXPECT_NE(reply[0], ACK) << Hex(request);
    }
    {
        MeterSim sim({"--silent"});
        RawLine line(sim.Path());
        // Both requests are sent together, and WaitForFrames confirms the simulator received them
        // before the test checks that nothing comes back within 300 ms.
        line.Send(Poll("PV") + Select("#3", "0001"));
        ASSERT_TRUE(sim.WaitForFrames(2)) << "the silent meter should still hear the requests";
        EXPECT_EQ(line.Receive(1, 300ms), "");
    }
    {
        MeterSim sim({"--reply-delay", "150"});
        RawLine line(sim.Path());
        const Clock::time_point sent = Clock::now();
        // With --reply-delay 150, the whole reply must still arrive, and no sooner than 150 ms
        // after sending.
        EXPECT_EQ(line.Exchange(Poll("#3"), 9), DataReply("#3", "0000"));
        EXPECT_GE(Clock::now() - sent, 150ms);
    }
}

TEST(MeterSimLine, ProgramMayLockCloseAndReopenTheLine) {
    MeterSim sim;
    // The second round shows the line can be opened and locked again once the first round's
    // descriptor is closed.
    for (int round = 0; round < 2; ++round) {
        RawLine line(sim.Path());
        // What the program does at opening: exclusive mode and a lock; both must be free to take.
        EXPECT_EQ(ioctl(line.Descriptor(), TIOCEXCL), 0);
        EXPECT_EQ(flock(line.Descriptor(), LOCK_EX | LOCK_NB), 0) << "round " << round;
        EXPECT_EQ(line.Exchange(Poll("#3"), 9), DataReply("#3", "0000")) << "round " << round;
        // Clears exclusive mode, which would otherwise refuse further opens of the terminal while
        // set.
        ioctl(line.Descriptor(), TIOCNXCL);
    }
}

TEST(MeterSimLine, StopSignalEndsCleanlyAndRemovesTheLink) {
    MeterSim sim;
    ASSERT_TRUE(std::filesystem::is_symlink(sim.Path()));
    EXPECT_EQ(sim.Stop(), 0);
    // symlink_status looks at the link itself, so a dangling link left behind would still count as
    // existing.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(sim.Path())));
}

TEST(MeterSimLine, ServesADeviceAt9600BaudRaw) {
    // The test makes the pseudo-terminal itself and hands its slave to the simulator through
    // MeterSim::Device, so it can inspect the settings the simulator applied.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string slave = ptsname(master);
    {
        // The test keeps its own handle on the slave so that the line stays up while it checks it.
        const int slaveFd = open(slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(slaveFd, 0);
        MeterSim sim(MeterSim::Device{slave}, {});
        termios settings{};
        // Expected: 9600 baud in both directions, one stop bit, no canonical mode or echo, and no
        // output processing.
        ASSERT_EQ(tcgetattr(slaveFd, &settings), 0);
        EXPECT_EQ(cfgetispeed(&settings), B9600);
        EXPECT_EQ(cfgetospeed(&settings), B9600);
        EXPECT_FALSE(settings.c_cflag & CSTOPB);
        EXPECT_FALSE(settings.c_lflag & (ICANON | ECHO));
        EXPECT_FALSE(settings.c_oflag & OPOST);
        // Character size and parity cannot be checked here: a pseudo-terminal always reports 8 bits, no
        // parity.

        const std::string request = Poll("#3");
        ASSERT_EQ(write(master, request.data(), request.size()), static_cast<ssize_t>(request.size()));
        std::string reply;
        const Clock::time_point deadline = Clock::now() + 2s;
        // Polls in 100 ms steps until 9 bytes arrive or two seconds pass; a failed read adds
        // nothing.
        while (reply.size() < 9 && Clock::now() < deadline) {
            pollfd readable{master, POLLIN, 0};
            char buffer[16];
            if (poll(&readable, 1, 100) > 0) {
                const ssize_t got = read(master, buffer, sizeof buffer);
                reply.append(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
            }
        }
        EXPECT_EQ(reply, DataReply("#3", "0000"));
        // The simulator is stopped while the test still holds the slave, and the master is closed
        // last.
        EXPECT_EQ(sim.Stop(), 0);
        close(slaveFd);
    }
    close(master);
}

} // namespace
