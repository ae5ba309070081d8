/*
 * Tests MeterConnection, which opens a TCommPort on the device that a map gives for the name COM1,
 * tracks whether the meter answers, keeps the reason a line failed and reopens on request. The
 * fixture's map reader counts its calls and returns the fixture's map as it stands at that moment,
 * so tests change the map between tries. A MeterSim plays the meter; in the lost-line test it sits
 * behind a symbolic link, so the same path can vanish and return.
 */
#include "meter/MeterConnection.h"

#include "base/Exception.h"
#include "meter/CommPort.h"
#include "support/MeterSim.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The port as the window opens it, with COM1 mapped to whatever map holds at each opening.
class MeterConnectionTest : public ::testing::Test {
protected:
    // True only when the exchange succeeds and the meter reports a positive value; a failing line
    // can also raise ECommError, which the lost-line test catches.
    bool Polls() {
        std::int32_t value = 0;
        return port.ReadPv1(value, MeterAddress) && value > 0;
    }

    TCommPort port;
    std::map<std::string, std::string> map;
    int mapReads = 0;
    // Members are built in declaration order, so port and map exist before the connection that is
    // given them is constructed; the reader hands back a copy of map on each call.
    MeterConnection connection{port, "COM1", [this] {
                                   ++mapReads;
                                   return map;
                               }};
};

TEST_F(MeterConnectionTest, OpensTheMappedDeviceWithTheMetersLineSettings) {
    MeterSim meter;
    map["COM1"] = meter.Path();
    connection.Open();
    EXPECT_TRUE(connection.Connected());
    EXPECT_EQ(connection.Device(), meter.Path());
    EXPECT_EQ(port.Baud(), 9600u);
    EXPECT_EQ(port.DataBits(), 7);
    EXPECT_EQ(port.ParityMode(), 2);
    EXPECT_EQ(port.StopBitsMode(), 0);
    EXPECT_TRUE(Polls());
}

// What the meter answered belongs to one opening: a new opening knows nothing yet.
TEST_F(MeterConnectionTest, WhetherTheMeterAnswersIsKeptUntilThePortOpensAgain) {
    MeterSim meter;
    map["COM1"] = meter.Path();
    connection.Open();
    EXPECT_EQ(connection.Answer(), MeterAnswer::NotYet);
    connection.Heard(true);
    EXPECT_EQ(connection.Answer(), MeterAnswer::Answers);
    connection.Heard(false);
    EXPECT_EQ(connection.Answer(), MeterAnswer::Silent);
    // Losing the line ends this opening, so the next Open starts again from NotYet.
    connection.Lose(ECommError(10));
    connection.Open();
    EXPECT_EQ(connection.Answer(), MeterAnswer::NotYet);
}

TEST_F(MeterConnectionTest, AFailedOpeningLeavesThePortClosedWithTheSystemsReason) {
    const std::string missing = (fs::temp_directory_path() / "no-such-meter-port").string();
    map["COM1"] = missing;
    EXPECT_THROW(connection.Open(), ECommError);
    EXPECT_FALSE(connection.Connected());
    EXPECT_EQ(connection.Device(), missing);
    EXPECT_EQ(connection.Failure(), std::strerror(ENOENT));
    // The retry reads the map again, finds the same missing path and keeps the same reason.
    EXPECT_FALSE(connection.TryReopen());
    EXPECT_EQ(connection.Failure(), std::strerror(ENOENT));
}

// The meter goes away during exchanges and comes back on the same link, as a USB adapter
// that is pulled and plugged in again.
TEST_F(MeterConnectionTest, ALostLineIsClosedAndTheSamePortOpensAgainWhenTheMeterIsBack) {
    std::string folder = (fs::temp_directory_path() / "meterlink-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why folder is a writable string.
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string link = folder + "/meter.tty";
    auto meter = std::make_unique<MeterSim>(MeterSim::Link{link}, std::vector<std::string>{});
    map["COM1"] = link;
    connection.Open();
    ASSERT_TRUE(Polls());

    meter->Stop();
    try {
        // Either poll may be the one that raises; getting past both means the loss was never
        // reported.
        Polls();
        Polls();
        FAIL() << "the exchanges went on without the meter";
    } catch (const ECommError& error) {
        connection.Lose(error);
        EXPECT_FALSE(connection.Connected());
        EXPECT_EQ(connection.Failure(), error.Reason());
    }
    // With the simulator stopped its link path no longer exists, so reopening fails with ENOENT
    // instead of the reason from the lost exchange.
    EXPECT_FALSE(connection.TryReopen());
    EXPECT_EQ(connection.Failure(), std::strerror(ENOENT));

    // The old simulator is destroyed before the new one creates its link at the same path.
    meter.reset();
    meter = std::make_unique<MeterSim>(MeterSim::Link{link}, std::vector<std::string>{});
    EXPECT_TRUE(connection.TryReopen()) << connection.Failure();
    EXPECT_TRUE(Polls());
    EXPECT_TRUE(connection.Failure().empty());
    meter.reset();
    fs::remove_all(folder);
}

TEST_F(MeterConnectionTest, EveryTryLooksThePortUpAgain) {
    map["COM1"] = (fs::temp_directory_path() / "no-such-meter-port").string();
    EXPECT_FALSE(connection.TryReopen());
    EXPECT_FALSE(connection.TryReopen());
    EXPECT_EQ(mapReads, 2);

    MeterSim meter;
    map["COM1"] = meter.Path();
    EXPECT_TRUE(connection.TryReopen());
    EXPECT_EQ(connection.Device(), meter.Path());
    EXPECT_TRUE(Polls());
    // Open once, it stays so: a further try changes nothing.
    EXPECT_TRUE(connection.TryReopen());
    // Two failed tries and the successful one each read the map; the fourth finds the port open
    // and reads nothing, giving 3.
    EXPECT_EQ(mapReads, 3);
}

TEST_F(MeterConnectionTest, AMapThatCannotBeReadIsAFailedTry) {
    MeterConnection unreadable(port, "COM1", []() -> std::map<std::string, std::string> {
        throw EFileError("Cannot open file /etc/thermograph.INI");
    });
    // The reader's exception is not passed on: TryReopen returns false and keeps its message as
    // the failure text.
    EXPECT_FALSE(unreadable.TryReopen());
    EXPECT_EQ(unreadable.Failure(), "Cannot open file /etc/thermograph.INI");
}

} // namespace
