/*
 * Runs the main window against a meter simulator on COM1 and checks what downloads and uploads of
 * a profile row send, what they read back, which message boxes they raise and how the progress bar
 * pb1 moves. The simulator logs every frame it receives. FramesSoFar makes the window send a
 * marker poll through its data timer and waits until that poll is logged, so everything sent
 * earlier is known to be in the log. FramesSentBy takes the log's difference around an action,
 * minus the marker's own frames, and DescribeSelect turns each hex frame into readable text.
 * ModalBoxAnswer answers the message boxes, and on a download the first box is the confirmation.
 */
#include "app/support/AppTestSupport.h"

#include "app/grid/GridView.h"
#include "app/meter/MeterLink.h"
#include "app/window/Form1.h"
#include "app/window/ProfilePage.h"
#include "support/MeterSim.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A recording tick sent as a marker: once the simulator has logged its poll of line 1's
// temperature, it has logged everything sent before it. Its three polls end the frames.
const char* const MarkerPoll = "04 30 30 31 31 50 56 05";
// The marker's polls always end the log, so this many frames are cut off after an action.
constexpr std::ptrdiff_t MarkerFrames = 3;

// A select as "<identifier><segment> <data characters>", e.g. "r1 01.50".
std::string DescribeSelect(const std::string& hexFrame) {
    // Parses space-separated hex bytes. A frame shorter than ten bytes, or without 0x02 at offset
    // 5, is returned marked as no select. Otherwise bytes 6 and 7 give identifier and segment, and
    // the data runs from byte 8 up to the last two bytes, which are dropped; "r1 01.50" therefore
    // comes from a 15-byte frame.
    std::istringstream hex(hexFrame);
    std::string bytes;
    for (std::string byte; hex >> byte;)
        bytes += static_cast<char>(std::stoi(byte, nullptr, 16));
    if (bytes.size() < 10 || bytes[5] != '\x02')
        return "not a select: " + hexFrame;
    return bytes.substr(6, 2) + " " + bytes.substr(8, bytes.size() - 10);
}

// One position report of the progress bar.
struct BarStep {
    int value;
    int maximum;
    bool visible;
    // Position within the parent widget, compared against ExpectedBarPlace.
    QPoint place;
};

// The window started with COM1 leading to the meter simulator, on its profile page.
class TransferTest : public testing::Test {
protected:
    // Records every value change of pb1 together with the bar's maximum, visibility and position
    // at that moment. Start asserts, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the
    // test when the port did not connect.
    void Start(const std::vector<std::string>& simulatorOptions = {}) {
        meter = std::make_unique<MeterSim>(simulatorOptions);
        form = ShowWindowWithCom1(folder, meter->Path());
        ASSERT_TRUE(form->Session().Port.Connected);
        Find<QTabWidget>(*form, "pgcSetting")->setCurrentWidget(Find<ProfilePage>(*form, "ts2"));
        QObject::connect(Find<QProgressBar>(*form, "pb1"), &QProgressBar::valueChanged, [this](int value) {
            barSteps.push_back({value, Find<QProgressBar>(*form, "pb1")->maximum(),
                                Find<QProgressBar>(*form, "pb1")->isVisible(),
                                Find<QProgressBar>(*form, "pb1")->pos()});
        });
    }

    GridModel& Grid() const { return Find<GridView>(*form, "Grid")->Model(); }

    // Everything the simulator has received, up to a marker poll sent now.
    std::vector<std::string> FramesSoFar() {
        // Waiting for the meter to be idle before and after the timer tick keeps the marker poll
        // out of a running exchange.
        EXPECT_TRUE(WaitForMeter(*form));
        form->tmrDataTimer();
        EXPECT_TRUE(WaitForMeter(*form));
        // markers counts every marker sent so far, so the wait lasts until this call's marker is
        // logged and is not satisfied by an earlier one.
        ++markers;
        std::vector<std::string> frames;
        const bool logged = WaitUntil([&] {
            frames = meter->LoggedFrames();
            return std::count(frames.begin(), frames.end(), MarkerPoll) == markers;
        });
        EXPECT_TRUE(logged) << "the marker poll was not logged";
        return frames;
    }

    // The frames that action sends, in order.
    std::vector<std::string> FramesSentBy(const std::function<void()>& action) {
        // The earlier log, marker frames included, is skipped as a whole, so the slice starts
        // right after it.
        const std::size_t before = FramesSoFar().size();
        action();
        std::vector<std::string> after = FramesSoFar();
        // Drops the three frames of the closing marker.
        return {after.begin() + static_cast<std::ptrdiff_t>(before), after.end() - MarkerFrames};
    }

    std::vector<std::string> SelectsSentBy(const std::function<void()>& action) {
        std::vector<std::string> selects;
        for (const std::string& frame : FramesSentBy(action))
            selects.push_back(DescribeSelect(frame));
        return selects;
    }

    // A profile row as the operator types it or an upload leaves it, with the texts that
    // the meter must receive for it.
    void FillRow(int row) {
        // Every column is cleared first, so values left by an earlier case in the same row cannot
        // reach the next download.
        const auto typed = [this, row](int col, const char* text) { Grid().SetCellFromText(col, row, text); };
        for (int col = 0; col < Grid().ColCount(); ++col)
            Grid().SetCell(col, row, CellValue{});
        typed(0, "Reflow");
        typed(1, "1.5"), typed(2, "150"), typed(3, "2");
        // These cells are set as typed values, as an upload leaves them, instead of through text.
        Grid().SetCell(4, row, CellValue::FromSingle(60.0f));
        Grid().SetCell(5, row, CellValue::FromUInt32(245));
        Grid().SetCell(6, row, CellValue::FromUInt32(1));
        typed(7, "0"), typed(8, "190"), typed(9, "10");
        // Column 10 is rate 4 at 150 and column 12 is time 4 at 12345; both go beyond what the
        // meter takes, so the confirmation must list them.
        typed(10, "150"), typed(11, "1200"), typed(12, "12345");
        typed(13, "-0.01");
        // Columns 14 to 16 and 19 to 24 stay empty.
        typed(17, "0"), typed(18, "0");
        expectedConfirmation =
            QStringLiteral("Your want writer data to meter \n\n"
                           "Sent otherwise than the table shows:\n"
                           "Rap-r4 150.00 will be sent as 99.99, the meter's largest rate\n"
                           "Tim-d4 12345 will be sent as 1234, the meter's four digits");
    }
    // The confirmation lists the cells that the meter gets otherwise than the table shows them.
    QString expectedConfirmation = QStringLiteral("Your want writer data to meter ");
    // Traced from FillRow: rates go as five characters ("1.5" becomes "01.50"), levels and times
    // as four zero-padded digits ("150" becomes "0150"), empty rates as "-0.01" (r6 to r8) and
    // empty levels and times as "0000"; a rate of 150 goes as 99.99 and a time of 12345 as 1234.
    const std::vector<std::string> filledRowSelects{
        "r1 01.50", "l1 0150",  "t1 0002",  "r2 60.00", "l2 0245",  "t2 0001",  "r3 00.00", "l3 0190",
        "t3 0010",  "r4 99.99", "l4 1200",  "t4 1234",  "r5 -0.01", "l5 0000",  "t5 0000",  "r6 -0.01",
        "l6 0000",  "t6 0000",  "r7 -0.01", "l7 0000",  "t7 0000",  "r8 -0.01", "l8 0000",  "t8 0000"};

    // Returns the boxes that came after the confirmation.
    std::vector<ModalBoxAnswer::Box> Download(QMessageBox::StandardButton answer) {
        // Every box gets the same answer; if no box came at all, there was no confirmation and
        // nothing is checked.
        ModalBoxAnswer confirmation(answer);
        Find<QPushButton>(*form, "btnDownLoad")->click();
        EXPECT_TRUE(WaitForMeter(*form));
        if (confirmation.Boxes().empty())
            return {};
        const ModalBoxAnswer::Box box = confirmation.Boxes().front();
        EXPECT_EQ(box.Title, "警告");
        EXPECT_EQ(box.Text, expectedConfirmation);
        EXPECT_EQ(box.Icon, QMessageBox::Warning);
        EXPECT_EQ(box.Buttons, (QList<QMessageBox::StandardButton>{QMessageBox::Ok, QMessageBox::Cancel}));
        return {confirmation.Boxes().begin() + 1, confirmation.Boxes().end()};
    }

    void ExpectBarCountedAllExchanges() const {
        // Setting the bar back to 0 may come before it is shown.
        std::vector<BarStep> steps = barSteps;
        if (!steps.empty() && steps.front().value == 0)
            steps.erase(steps.begin());
        ASSERT_FALSE(steps.empty());
        std::vector<int> values;
        for (const BarStep& step : steps) {
            values.push_back(step.value);
            EXPECT_TRUE(step.visible) << "at " << step.value;
            EXPECT_EQ(step.maximum, 24) << "at " << step.value;
            EXPECT_EQ(step.place, ExpectedBarPlace());
        }
        // There is one step per exchange: the values must run from 1 to 24 with none skipped or
        // repeated, and the bar must end at 24 and hidden.
        std::vector<int> counted(24);
        std::iota(counted.begin(), counted.end(), 1);
        EXPECT_EQ(values, counted);
        EXPECT_EQ(Find<QProgressBar>(*form, "pb1")->value(), 24);
        EXPECT_FALSE(Find<QProgressBar>(*form, "pb1")->isVisible());
    }

    // At the screen's right edge, level with the page control (both share the client area).
    QPoint ExpectedBarPlace() const {
        // Both widgets must share a parent, or pos() and y() would be in different coordinates.
        EXPECT_EQ(Find<QProgressBar>(*form, "pb1")->parentWidget(),
                  Find<QTabWidget>(*form, "pgcSetting")->parentWidget());
        // x is the screen width less the bar's width and 7 pixels; y matches the top of the page
        // control.
        return {form->screen()->geometry().width() - Find<QProgressBar>(*form, "pb1")->width() - 7,
                Find<QTabWidget>(*form, "pgcSetting")->y()};
    }

    TempFolder folder;
    std::unique_ptr<MeterSim> meter;
    std::unique_ptr<TForm1> form;
    std::vector<BarStep> barSteps;
    // The number of marker polls sent in this test, compared against how often the marker appears
    // in the log.
    long markers = 0;
};

// The current column does not matter: the whole current row is sent, as the 24 selects of
// filledRowSelects.
TEST_F(TransferTest, DownloadSendsTheCurrentRowsTwentyFourTextsInOrder) {
    ASSERT_NO_FATAL_FAILURE(Start());
    FillRow(2);
    Grid().SetCurrentCell(5, 2);
    EXPECT_EQ(SelectsSentBy([this] { Download(QMessageBox::Ok); }), filledRowSelects);
    ExpectBarCountedAllExchanges();
}

// The meter's refusals no longer pass for success: the values it did not take are named.
TEST_F(TransferTest, DownloadGoesOnWhenTheMeterRefusesAndSaysWhatWasRefused) {
    // With --nak the meter refuses each value, yet all 24 are still sent, and one box after the
    // confirmation names the refused segments.
    ASSERT_NO_FATAL_FAILURE(Start({"--nak"}));
    FillRow(1);
    Grid().SetCurrentCell(0, 1);
    std::vector<ModalBoxAnswer::Box> boxes;
    EXPECT_EQ(SelectsSentBy([&] { boxes = Download(QMessageBox::Ok); }), filledRowSelects);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].Text.startsWith("The meter did not accept 24 of the 24 values: segment 1 (rate, "
                                         "level, time), segment 2 (rate, level, time)"))
        << boxes[0].Text.toStdString();
    EXPECT_FALSE(Find<QProgressBar>(*form, "pb1")->isVisible());
}

// When every value is accepted, no box follows the confirmation.
TEST_F(TransferTest, ADownloadTheMeterAcceptsSaysNothing) {
    ASSERT_NO_FATAL_FAILURE(Start());
    FillRow(1);
    Grid().SetCurrentCell(0, 1);
    EXPECT_TRUE(Download(QMessageBox::Ok).empty());
}

// A transfer that ends without a box says in the status line what it did; one that ends with a box
// leaves it to the box.
TEST_F(TransferTest, ATransferThatWentThroughSaysWhatItDid) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const auto state = [this] { return Find<QLabel>(*form, "stbState")->text(); };
    EXPECT_EQ(state(), "Idle");
    FillRow(1);
    Grid().SetCurrentCell(0, 1);
    ASSERT_TRUE(Download(QMessageBox::Ok).empty());
    EXPECT_EQ(state(), "Profile 'Reflow' sent to the meter: 4 segments");

    // The grid starts with 5 rows, so the upload appends row 5, the index that the status line
    // names.
    ASSERT_EQ(Grid().RowCount(), 5);
    Find<QPushButton>(*form, "btnUpLoad")->click();
    ASSERT_TRUE(WaitForMeter(*form));
    EXPECT_EQ(state(), "Read the meter's profile into row 5");
}

// A silent meter ends the upload with a box, which the answer closes, and the status line stays at
// "Idle".
TEST_F(TransferTest, ATransferThatEndsWithABoxLeavesTheStatusLineIdle) {
    ASSERT_NO_FATAL_FAILURE(Start({"--silent"}));
    {
        ModalBoxAnswer answer;
        Find<QPushButton>(*form, "btnUpLoad")->click();
        ASSERT_TRUE(WaitForMeter(*form));
    }
    EXPECT_EQ(Find<QLabel>(*form, "stbState")->text(), "Idle");
}

// Cancel in the confirmation stops the download before any frame is sent and before the bar moves.
TEST_F(TransferTest, CancelledDownloadSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(Start());
    FillRow(1);
    Grid().SetCurrentCell(1, 1);
    EXPECT_TRUE(FramesSentBy([this] { Download(QMessageBox::Cancel); }).empty());
    EXPECT_TRUE(barSteps.empty());
    EXPECT_FALSE(Find<QProgressBar>(*form, "pb1")->isVisible());
}

// Row 3 was never filled, so every rate goes as "-0.01" and every level and time as "0000"; the
// confirmation shows only its first line.
TEST_F(TransferTest, AnEmptyRowSendsTheEndMarkAndZeros) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Grid().SetCurrentCell(0, 3);
    const std::vector<std::string> selects = SelectsSentBy([this] { Download(QMessageBox::Ok); });
    ASSERT_EQ(selects.size(), 24u);
    EXPECT_EQ(selects[0], "r1 -0.01");
    EXPECT_EQ(selects[1], "l1 0000");
    EXPECT_EQ(selects[23], "t8 0000");
}

// A cell the meter cannot take stops the download before anything is sent, so the meter
// never holds half of a profile.
TEST_F(TransferTest, ABadCellSendsNothingAtAll) {
    struct Case {
        int col;
        CellValue value;
        const char* messagePart;
    };
    // Each case fills row 1 with valid values and then puts in one bad cell, whose text the error
    // box must quote.
    const Case cases[] = {
        {13, CellValue::FromText("abc"), "'abc'"}, // a rate that is no number, pasted
        {22, CellValue::FromText("0"), "'0'"},     // a rate text too short for its field
        {24, CellValue::FromText("9x"), "'9x'"},   // a time that is no number
    };
    ASSERT_NO_FATAL_FAILURE(Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        FillRow(1);
        Grid().SetCell(c.col, 1, c.value);
        Grid().SetCurrentCell(2, 1);
        std::vector<ModalBoxAnswer::Box> boxes;
        // The boxes are read inside the action, before FramesSentBy sends its closing marker.
        const std::vector<std::string> sent = FramesSentBy([&] {
            ModalBoxAnswer answers(QMessageBox::Ok);
            Find<QPushButton>(*form, "btnDownLoad")->click();
            EXPECT_TRUE(WaitForMeter(*form));
            boxes = answers.Boxes();
        });
        EXPECT_TRUE(sent.empty()) << sent.size() << " frames sent";
        ASSERT_EQ(boxes.size(), 2u) << "the confirmation, then the error";
        EXPECT_EQ(boxes[1].Icon, QMessageBox::Critical);
        EXPECT_TRUE(boxes[1].Text.contains(c.messagePart)) << boxes[1].Text.toStdString();
        // barSteps is never cleared in this loop, so the check also covers every earlier case.
        EXPECT_TRUE(barSteps.empty());
        EXPECT_FALSE(Find<QProgressBar>(*form, "pb1")->isVisible());
    }
}

// An upload after downloading FillRow's row reads the values back as they were sent, so rate 4
// comes back as 99.99 and time 4 as 1234.
TEST_F(TransferTest, UploadReadsTheMetersProfileIntoANewRow) {
    ASSERT_NO_FATAL_FAILURE(Start());
    FillRow(1);
    Grid().SetCurrentCell(4, 1);
    Download(QMessageBox::Ok);
    // With 30 rows the appended row lies below the visible part, so the view has to scroll to it;
    // barSteps is cleared so that only the upload's steps are counted.
    Grid().SetRowCount(30);
    barSteps.clear();

    Find<QPushButton>(*form, "btnUpLoad")->click();
    ASSERT_TRUE(WaitForMeter(*form));

    ASSERT_EQ(Grid().RowCount(), 31);
    const int row = 30;
    EXPECT_EQ(Grid().Row(), row);
    EXPECT_EQ(Grid().Col(), 4) << "the new row becomes current in the current column";
    EXPECT_TRUE(Find<GridView>(*form, "Grid")
                    ->viewport()
                    ->rect()
                    .contains(Find<GridView>(*form, "Grid")
                                  ->visualRect(Find<GridView>(*form, "Grid")->model()->index(row, 4))));
    // The new row's name, including its two trailing spaces.
    EXPECT_EQ(Grid().Cell(0, row), CellValue::FromText("Meter Data  "));
    const std::vector<CellValue> expected{
        CellValue::FromSingle(1.5f),   CellValue::FromUInt32(150),  CellValue::FromUInt32(2),
        CellValue::FromSingle(60.0f),  CellValue::FromUInt32(245),  CellValue::FromUInt32(1),
        CellValue::FromSingle(0.0f),   CellValue::FromUInt32(190),  CellValue::FromUInt32(10),
        CellValue::FromSingle(99.99f), CellValue::FromUInt32(1200), CellValue::FromUInt32(1234),
        CellValue::FromSingle(-0.01f), CellValue::FromUInt32(0),    CellValue::FromUInt32(0),
        CellValue::FromSingle(-0.01f), CellValue::FromUInt32(0),    CellValue::FromUInt32(0),
        CellValue::FromSingle(-0.01f), CellValue::FromUInt32(0),    CellValue::FromUInt32(0),
        CellValue::FromSingle(-0.01f), CellValue::FromUInt32(0),    CellValue::FromUInt32(0)};
    // Rates come back as single-precision values and levels and times as unsigned integers, with
    // empty rates read as -0.01.
    for (int col = 1; col <= 24; ++col)
        EXPECT_EQ(Grid().Cell(col, row), expected[col - 1])
            << "column " << col << " shows " << Grid().DisplayText(col, row);
    EXPECT_EQ(Grid().DisplayText(1, row), "1.50");
    EXPECT_EQ(Grid().DisplayText(13, row), "-0.01");
    EXPECT_EQ(Grid().DisplayText(2, row), "150");
    ExpectBarCountedAllExchanges();
}

// A silent meter once left an empty "Meter Data" row behind without a word.
TEST_F(TransferTest, UploadFromASilentMeterAddsNoRowAndSaysSo) {
    // After the box the grid still has 5 rows, yet the bar still counts all 24 exchanges.
    ASSERT_NO_FATAL_FAILURE(Start({"--silent"}));
    {
        ModalBoxAnswer answer;
        Find<QPushButton>(*form, "btnUpLoad")->click();
        ASSERT_TRUE(WaitForMeter(*form));
        EXPECT_EQ(answer.Only().Text, QStringLiteral("The meter did not answer"));
    }
    EXPECT_EQ(Grid().RowCount(), 5);
    ExpectBarCountedAllExchanges();
}

TEST_F(TransferTest, APortFailureEndsEitherTransferAndHidesTheBar) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // The line fails: the meter at its far end is gone.
    meter->Stop();
    // Upload first and then download, each with the line broken; both must end in a Critical box
    // and hide the bar.
    for (QPushButton* button :
         {Find<QPushButton>(*form, "btnUpLoad"), Find<QPushButton>(*form, "btnDownLoad")}) {
        SCOPED_TRACE(button->objectName().toStdString());
        ModalBoxAnswer answers(QMessageBox::Ok);
        button->click();
        // Waits until the link is idle and a box has been shown, because the failure is reported
        // after the exchange stops.
        ASSERT_TRUE(WaitUntil([&] { return !form->Meter().Busy() && !answers.Boxes().empty(); }));
        ASSERT_FALSE(answers.Boxes().empty());
        EXPECT_EQ(answers.Boxes().back().Icon, QMessageBox::Critical);
        EXPECT_FALSE(Find<QProgressBar>(*form, "pb1")->isVisible());
    }
    // The upload appended row 5 before the failure and leaves it with the name but no values.
    EXPECT_EQ(Grid().RowCount(), 6) << "the upload's row stays";
    EXPECT_EQ(Grid().Cell(0, 5), CellValue::FromText("Meter Data  "));
    EXPECT_TRUE(Grid().Cell(1, 5).IsEmpty());
}

} // namespace
