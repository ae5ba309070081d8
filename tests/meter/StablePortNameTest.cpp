/*
 * Checks that StableDeviceName swaps a device path for the by-id link that resolves to it, and
 * keeps the path when no link or no folder matches. It also checks that SameDevice treats a link
 * and its target as one device. The fixture builds a fresh folder holding two empty device files
 * and a by-id subfolder of relative links. It deletes the whole folder after each test, so no test
 * sees another's files.
 */
#include "meter/StablePortName.h"

#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A by-id folder as udev makes it: a link per adapter, relative to the device it leads to.
class StablePortNameTest : public ::testing::Test {
protected:
    StablePortNameTest() {
        fs::create_directories(byId);
        for (const char* device : {"ttyUSB0", "ttyUSB1"})
            std::ofstream(folder / device);
        // A relative target resolves against the link's own folder, so ../ttyUSB1 leads to the
        // device file in the fixture folder.
        fs::create_symlink("../ttyUSB1", byId / "usb-FTDI_FT232R_A1B2C3-if00-port0");
        fs::create_symlink("../ttyUSB0", byId / "usb-Prolific_PL2303_0001-if00-port0");
    }
    ~StablePortNameTest() override { fs::remove_all(folder); }

    std::string Path(const char* name) const { return (folder / name).string(); }

    fs::path folder = CreateUniqueFolder("stable-port-");
    fs::path byId = folder / "by-id";
};

TEST_F(StablePortNameTest, ADeviceWithALinkIsNamedByTheLink) {
    const struct {
        std::string device;
        std::string stable;
    } cases[] = {
        {Path("ttyUSB0"), (byId / "usb-Prolific_PL2303_0001-if00-port0").string()},
        {Path("ttyUSB1"), (byId / "usb-FTDI_FT232R_A1B2C3-if00-port0").string()},
        {Path("ttyUSB2"), Path("ttyUSB2")}, // no link leads to it
    };
    for (const auto& each : cases)
        EXPECT_EQ(StableDeviceName(each.device, byId.string()), each.stable) << each.device;
}

TEST_F(StablePortNameTest, WithoutTheFolderTheDeviceKeepsItsName) {
    EXPECT_EQ(StableDeviceName(Path("ttyUSB0"), (folder / "missing").string()), Path("ttyUSB0"));
}

TEST_F(StablePortNameTest, SameDeviceFollowsLinks) {
    const std::string link = (byId / "usb-FTDI_FT232R_A1B2C3-if00-port0").string();
    EXPECT_TRUE(SameDevice(link, Path("ttyUSB1")));
    EXPECT_FALSE(SameDevice(link, Path("ttyUSB0")));
    // Names that are no files, such as COM ports, are the same device only when their texts are
    // equal.
    EXPECT_TRUE(SameDevice("COM5", "COM5"));
    EXPECT_FALSE(SameDevice("COM5", "COM6"));
}

} // namespace
