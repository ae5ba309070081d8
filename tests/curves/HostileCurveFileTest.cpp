/*
 * Writes hostile or foreign bytes to files in a fresh per-test folder and loads them with
 * LoadCurveFile and OpenCurveFile. Failures are read back as Exception messages. OpenCurveFile
 * throws when a file yields no points, and the chart is then left as it was. When it fails after
 * some rows, it returns an exception_ptr and keeps the points read so far. On success it returns a
 * null exception_ptr.
 */
#include "base/Exception.h"
#include "curves/ChartData.h"
#include "curves/CurveFile.h"
#include "curves/CurveFileOpen.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Two lines, each with its own X and Y column. Data rows give an X, Y pair per line.
const char Header[] = "Line1(X)\tLine1(Y)\tLine2(X)\tLine2(Y)\r\n";

class HostileCurveFileTest : public testing::Test {
protected:
    // Each test gets its own folder, so no file from one test is seen by another.
    void SetUp() override { folder = CreateUniqueFolder("hostilecurve-").u8string(); }
    void TearDown() override { fs::remove_all(folder); }

    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = folder + "/" + name;
        // Binary mode writes the bytes unchanged, including "\r\n" and zero bytes.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The message of the failure of the load, or "" when it loaded.
    static std::string Failure(const std::function<void()>& load) {
        // Only Exception is caught. Any other exception escapes and fails the test.
        try {
            load();
        } catch (const Exception& error) {
            return error.Message();
        }
        return "";
    }
    // A chart holding one recorded point on each line.
    static ChartData Recorded() {
        ChartData chart;
        // 1/86400 of a day is one second. The Y values 25 and 26 let later checks see whether the
        // chart was touched.
        chart.AddPoint(0, 1 / 86400.0, 25);
        chart.AddPoint(1, 1 / 86400.0, 26);
        return chart;
    }

    std::string folder;
};

TEST_F(HostileCurveFileTest, AHugeBadCellIsQuotedShortAndForeignBytesAreEscaped) {
    ChartData chart;
    const std::string huge =
        Write("huge.Ps", std::string(Header) + "1\t" + std::string(1 << 20, 'z') + "\r\n");
    const std::string message = Failure([&] { LoadCurveFile(chart, huge); });
    // The message quotes only the first 40 bytes of the cell, followed by a three-byte marker.
    EXPECT_NE(message.find("'" + std::string(40, 'z') + "\xE2\x80\xA6' is not a valid floating point value"),
              std::string::npos)
        << message.substr(0, 200);
    // The message must not grow with the cell; it may exceed the path's length by at most 200
    // bytes.
    EXPECT_LT(message.size(), 200 + huge.size());

    // A cell in code page 936 ("曲线") is shown byte by byte, not as broken text.
    const std::string gbk = Write("gbk.Ps", std::string(Header) + "1\t\xC7\xFA\xCF\xDF\r\n");
    // Each non-ASCII byte is written as \x with two uppercase hex digits.
    EXPECT_NE(Failure([&] { LoadCurveFile(chart, gbk); }).find("'\\xC7\\xFA\\xCF\\xDF'"), std::string::npos);
}

TEST_F(HostileCurveFileTest, AFileWithoutPointsLeavesTheChartAsItWasAndSaysWhy) {
    const struct {
        const char* what;
        std::string bytes;
        std::string said;
    } cases[] = {
        {"empty", "", "holds no curve data"},
        {"header only", Header, "holds no curve data"},
        {"UTF-16", std::string("L\0i\0n\0e\0\r\0\n\0001\0\t\0002\0", 18), "holds no curve data"},
        {"PNG", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "holds no curve data"},
        {"binary", "\xFF\xFE\xFD\r\n\x80\x81\t\x82\r\n", "'\\x80\\x81' is not a valid"},
        {"bad first cell", std::string(Header) + "x\t1\r\n", "'x' is not a valid"},
    };
    // Each case starts from the recorded chart. It must leave one point per line with Y 25 and a
    // message that begins with "Error Loading Data - ".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write("file.Ps", c.bytes);
        ChartData chart = Recorded();
        const std::string message = Failure([&] { static_cast<void>(OpenCurveFile(chart, path)); });
        EXPECT_NE(message.find(c.said), std::string::npos) << message;
        EXPECT_EQ(message.rfind("Error Loading Data - ", 0), 0u) << message;
        EXPECT_EQ(chart.PointCount(0), 1);
        EXPECT_EQ(chart.PointCount(1), 1);
        EXPECT_EQ(chart.PointY(0, 0), 25);
    }
    ChartData chart = Recorded();
    // A missing file throws EFileError instead of a load message.
    EXPECT_THROW(static_cast<void>(OpenCurveFile(chart, folder + "/missing.Ps")), EFileError);
    EXPECT_EQ(chart.PointCount(0), 1);
}

TEST_F(HostileCurveFileTest, AFileReplacesThePointsAndOneFailingPartWayKeepsThePointsBefore) {
    ChartData chart = Recorded();
    // "Null" in a Y cell records a null point rather than a failure, and the recorded points are
    // replaced.
    EXPECT_FALSE(OpenCurveFile(chart, Write("good.Ps", std::string(Header) + "0.5\t100\t0.5\tNull\r\n")));
    ASSERT_EQ(chart.PointCount(0), 1);
    EXPECT_EQ(chart.PointX(0, 0), 0.5);
    EXPECT_EQ(chart.PointY(0, 0), 100);
    ASSERT_EQ(chart.PointCount(1), 1);
    EXPECT_TRUE(chart.IsNullPoint(1, 0));

    const std::string partWay = Write("part.Ps", std::string(Header) + "1\t10\t1\t11\r\n2\tbad\r\n");
    // The row holding "bad" fails after the first row was read. The error is returned rather than
    // thrown, and row 1's values replace the recorded ones.
    const std::exception_ptr failedPartWay = OpenCurveFile(chart, partWay);
    ASSERT_TRUE(failedPartWay);
    EXPECT_NE(Failure([&] { std::rethrow_exception(failedPartWay); }).find("'bad'"), std::string::npos);
    ASSERT_EQ(chart.PointCount(0), 1);
    EXPECT_EQ(chart.PointY(0, 0), 10);
    EXPECT_EQ(chart.PointY(1, 0), 11);
}

TEST_F(HostileCurveFileTest, AByteOrderMarkDoesNotHideTheSharedXHeader) {
    ChartData chart;
    LoadCurveFile(chart, Write("bom.Ps", "\xEF\xBB\xBF(X)\tLine1\tLine2\r\n1\t10\t20\r\n"));
    ASSERT_EQ(chart.PointCount(1), 1);
    EXPECT_EQ(chart.PointY(0, 0), 10);
    EXPECT_EQ(chart.PointY(1, 0), 20);
    EXPECT_EQ(chart.PointX(1, 0), 1);
}

} // namespace
