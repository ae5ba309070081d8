/*
 * Checks that WritePortDevice stores a device for a COM name in the settings file and that
 * ReadPortMap returns every stored pair. Writing keeps other entries and other sections, and a
 * missing file reads as no ports.
 */
#include "meter/PortMap.h"

#include "base/IniFile.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(PortMapTest, AChosenDeviceIsWrittenAndReadBackLeavingTheRestOfTheFile) {
    const fs::path folder = CreateUniqueFolder("port-map-");
    const std::string settings = (folder / "thermograph.INI").string();
    // The file starts with CRLF line endings, a second section and an existing COM2 entry, so the
    // test shows that the write keeps all three.
    std::ofstream(settings) << "[Analysis]\r\nLiquidus=217\r\n[Ports]\r\nCOM2=/dev/ttyS9\r\n";

    WritePortDevice(settings, "COM1", "/dev/serial/by-id/usb-FTDI-if00-port0");
    EXPECT_EQ(ReadPortMap(settings),
              (std::map<std::string, std::string>{{"COM1", "/dev/serial/by-id/usb-FTDI-if00-port0"},
                                                  {"COM2", "/dev/ttyS9"}}));
    WritePortDevice(settings, "COM1", "/dev/ttyUSB0");
    EXPECT_EQ(ReadPortMap(settings).at("COM1"), "/dev/ttyUSB0");
    // Reading a value from another section shows that rewriting the Ports section left the rest of
    // the file readable.
    EXPECT_EQ(IniFile(settings).ReadInteger("Analysis", "Liquidus", 0), 217);
    fs::remove_all(folder);
}

TEST(PortMapTest, AMissingFileHasNoPorts) {
    EXPECT_TRUE(ReadPortMap((fs::temp_directory_path() / "no-such-thermograph.INI").string()).empty());
}

} // namespace
