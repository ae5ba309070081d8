#include "app/support/AppTestSupport.h"

#include "app/chart/ChartView.h"
#include "app/grid/GridView.h"
#include "app/window/AnalysisPage.h"
#include "app/window/Form1.h"
#include "app/window/SpinEdit.h"
#include "profile/GridFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A window whose files lie in a temporary folder. COM1 is not there, so each start
// shows the port message, which is answered; the settings do not depend on the port.
class Form1SettingsTest : public testing::Test {
protected:
    std::string PortsSection() const { return "[Ports]\r\nCOM1=" + folder.File("no-such-port") + "\r\n"; }
    // The analysis thresholds, stored at close after the chart's settings.
    static std::string AnalysisSection(const std::string& lineEnd = "\r\n") {
        return "[Analysis]" + lineEnd + "Liquidus=217" + lineEnd + "SoakLow=150" + lineEnd + "SoakHigh=200" +
               lineEnd + "SlopeWindow=10" + lineEnd;
    }

    std::unique_ptr<TForm1> Start() { return ShowWindowAnsweringThePort(folder); }

    std::string Settings() const { return folder.Read("thermograph.INI"); }

    TempFolder folder;
};

TEST_F(Form1SettingsTest, AFirstStartUsesTheDesignValuesAndCreatesBothFilesAtClose) {
    auto form = Start();
    EXPECT_EQ(Find<SpinEdit>(*form, "NumXMax")->ValueAsInt(), 6);
    EXPECT_EQ(Find<SpinEdit>(*form, "NumYMax")->ValueAsInt(), 400);
    EXPECT_EQ(Find<SpinEdit>(*form, "NumLineWidth")->ValueAsInt(), 2);
    EXPECT_FALSE(folder.Exists("thermograph.INI"));
    EXPECT_FALSE(folder.Exists("thermograph.dt"));

    EXPECT_TRUE(form->close());
    EXPECT_EQ(Settings(), "[Set]\r\nXMax=6\r\nYMax=400\r\nLineWidth=2\r\n" + AnalysisSection());
    EXPECT_TRUE(folder.Exists("thermograph.dt"));
}

TEST_F(Form1SettingsTest, StoredValuesAreReadAndWrittenBack) {
    const struct {
        const char* stored;
        int xMax, yMax, lineWidth;
        const char* written;
    } cases[] = {
        {"XMax=abc", 6, 400, 2, "XMax=6"},
        {"XMax=0x0A", 10, 400, 2, "XMax=10"},
        {"xmax=  25", 25, 400, 2, "xmax=  25"},
        // Values outside the editors' limits are kept and written back unchanged.
        {"LineWidth=7", 6, 400, 7, "LineWidth=7"},
        {"YMax=100", 6, 100, 2, "YMax=100"},
        {"XMax=-3", -3, 400, 2, "XMax=-3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        folder.Write("thermograph.INI", std::string("[Set]\r\n") + c.stored + "\r\n" + PortsSection());
        auto form = Start();
        EXPECT_EQ(Find<SpinEdit>(*form, "NumXMax")->ValueAsInt(), c.xMax);
        EXPECT_EQ(Find<SpinEdit>(*form, "NumYMax")->ValueAsInt(), c.yMax);
        EXPECT_EQ(Find<SpinEdit>(*form, "NumLineWidth")->ValueAsInt(), c.lineWidth);
        EXPECT_EQ(Find<SpinEdit>(*form, "NumXMax")->text(), QString::number(c.xMax));
        // The chart takes the values on, also those outside the editors' limits.
        EXPECT_DOUBLE_EQ(Find<ChartView>(*form, "iPlot1")->XAxis().Span,
                         (std::max(c.xMax, 1) * 60.0 + 1) / 86400);
        EXPECT_DOUBLE_EQ(Find<ChartView>(*form, "iPlot1")->YAxis().Span, c.yMax);
        EXPECT_EQ(Find<ChartView>(*form, "iPlot1")->LineWidth(), c.lineWidth);

        EXPECT_TRUE(form->close());
        EXPECT_NE(Settings().find(std::string("\r\n") + c.written + "\r\n"), std::string::npos) << Settings();
    }
}

// Changes are saved together shortly after, so that a crash loses none of them; and at close.
TEST_F(Form1SettingsTest, AChangedEditorReachesTheFileShortlyAfterAndAtClose) {
    folder.Write("thermograph.INI", "[Set]\r\nXMax=6\r\nYMax=400\r\nLineWidth=2\r\n" + PortsSection());
    auto form = Start();
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(Find<SpinEdit>(*form, "NumXMax"), &up);
    Find<SpinEdit>(*form, "NumYMax")->SetValueAsInt(250);
    EXPECT_EQ(Find<SpinEdit>(*form, "NumXMax")->ValueAsInt(), 7);
    EXPECT_EQ(Settings(), "[Set]\r\nXMax=6\r\nYMax=400\r\nLineWidth=2\r\n" + PortsSection());
    // Read from disk with the window still running, as after a kill.
    const std::string saved =
        "[Set]\r\nXMax=7\r\nYMax=250\r\nLineWidth=2\r\n" + PortsSection() + AnalysisSection();
    EXPECT_TRUE(WaitUntil([&] { return Settings() == saved; })) << Settings();

    EXPECT_TRUE(form->close());
    EXPECT_EQ(Settings(),
              "[Set]\r\nXMax=7\r\nYMax=250\r\nLineWidth=2\r\n" + PortsSection() + AnalysisSection());

    auto next = Start();
    EXPECT_EQ(Find<SpinEdit>(*next, "NumXMax")->ValueAsInt(), 7);
    EXPECT_EQ(Find<SpinEdit>(*next, "NumYMax")->ValueAsInt(), 250);
}

// The table file follows an edit, a row added and a row deleted shortly after, with the window running.
TEST_F(Form1SettingsTest, TheTableReachesItsFileShortlyAfterEachChange) {
    auto form = Start();
    GridModel& grid = Find<GridView>(*form, "Grid")->Model();
    const auto onDisk = [&] {
        GridModel read;
        LoadGridFile(read, folder.File("thermograph.dt"));
        return read;
    };
    Find<QAbstractItemView>(*form, "Grid")
        ->model()
        ->setData(Find<QAbstractItemView>(*form, "Grid")->model()->index(2, 1), QStringLiteral("2.5"));
    EXPECT_TRUE(WaitUntil([&] { return onDisk().Cell(1, 2) == grid.Cell(1, 2); }));
    EXPECT_EQ(onDisk().DisplayText(1, 2), "2.50");

    Find<QPushButton>(*form, "btnAdd")->click();
    EXPECT_TRUE(WaitUntil([&] { return onDisk().RowCount() == 6; }));
    grid.SetCurrentCell(1, 2);
    {
        ModalBoxAnswer confirmation(QMessageBox::Ok);
        Find<QPushButton>(*form, "btnDel")->click();
    }
    EXPECT_TRUE(WaitUntil([&] { return onDisk().RowCount() == 5 && onDisk().Cell(1, 2).IsEmpty(); }));
}

// Thresholds are decimals; a text that is no number is said once and stays in the file until the
// operator sets that threshold.
TEST_F(Form1SettingsTest, ThresholdsAreDecimalsAndAnUnreadableOneIsKept) {
    folder.Write("thermograph.INI",
                 "[Analysis]\r\nLiquidus=217.5\r\nSoakLow=1e2\r\nSoakHigh=abc\r\n" + PortsSection());
    std::unique_ptr<TForm1> form;
    {
        ModalBoxAnswer answers(QMessageBox::Ok);
        form = std::make_unique<TForm1>(AppFiles::InFolder(folder.Path(), folder.Path()));
        form->show();
        int thresholdBoxes = 0;
        for (const auto& box : answers.Boxes())
            if (box.Text.contains("SoakHigh=abc")) {
                ++thresholdBoxes;
                EXPECT_EQ(
                    box.Text.toStdString(),
                    folder.File("thermograph.INI") +
                        ": [Analysis] SoakHigh=abc is no number; 200 is used, and the text is kept in the "
                        "file until another value is set.");
            }
        EXPECT_EQ(thresholdBoxes, 1);
    }
    auto* page = Find<AnalysisPage>(*form, "ts3");
    EXPECT_EQ(page->NumLiquidus->text(), "217.5");
    EXPECT_EQ(page->NumSoakLow->text(), "100.0");
    EXPECT_EQ(page->NumSoakHigh->text(), "200.0");
    EXPECT_EQ(page->Thresholds(), (AnalysisThresholds{217.5, 100, 200, 10}));

    page->NumLiquidus->SetValue(221.25);
    EXPECT_TRUE(WaitUntil([&] { return Settings().find("Liquidus=221.3\r\n") != std::string::npos; }))
        << Settings();
    EXPECT_NE(Settings().find("SoakHigh=abc\r\n"), std::string::npos) << Settings();

    page->NumSoakHigh->SetValue(230);
    EXPECT_TRUE(WaitUntil([&] { return Settings().find("SoakHigh=230\r\n") != std::string::npos; }))
        << Settings();
    EXPECT_TRUE(form->close());
}

TEST_F(Form1SettingsTest, OtherSectionsAndCommentsSurviveASave) {
    const std::string before = "; written by the operator\n"
                               "[Other]\n"
                               "Key = value\n"
                               "\n"
                               "[set]\n"
                               "; the time span\n"
                               "XMax=12\n"
                               "\n" +
                               PortsSection();
    folder.Write("thermograph.INI", before);
    auto form = Start();
    EXPECT_EQ(Find<SpinEdit>(*form, "NumXMax")->ValueAsInt(), 12);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(Settings(), "; written by the operator\n"
                          "[Other]\n"
                          "Key = value\n"
                          "\n"
                          "[set]\n"
                          "; the time span\n"
                          "XMax=12\n"
                          "YMax=400\n"
                          "LineWidth=2\n"
                          "\n" +
                              PortsSection() + AnalysisSection("\n"));
}

// The box names the file and offers Retry, "Close without saving" and Cancel, which keeps
// the window open.
TEST_F(Form1SettingsTest, AnUnwritableSettingsFileKeepsTheWindowOpenOnCancelAndNamesThePath) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder.File("thermograph.INI"))));
    auto form = Start();
    {
        ModalBoxAnswer answer(QMessageBox::Cancel);
        EXPECT_FALSE(form->close());
        const auto box = answer.Only();
        EXPECT_EQ(box.Text, QString::fromStdString("Unable to write to " + folder.File("thermograph.INI")));
        EXPECT_EQ(box.Icon, QMessageBox::Critical);
        QList<QMessageBox::StandardButton> buttons = box.Buttons;
        std::sort(buttons.begin(), buttons.end());
        EXPECT_EQ(buttons, (QList<QMessageBox::StandardButton>{QMessageBox::Retry, QMessageBox::Cancel,
                                                               QMessageBox::Discard}));
    }
    EXPECT_TRUE(form->isVisible());
    // The save ended at the settings file: the table file was not written.
    EXPECT_FALSE(folder.Exists("thermograph.dt"));

    ASSERT_TRUE(QDir(QString::fromStdString(folder.File("thermograph.INI"))).removeRecursively());
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(folder.Exists("thermograph.dt"));
}

TEST_F(Form1SettingsTest, AnUnwritableTableFileKeepsTheWindowOpenAndNamesThePath) {
    auto form = Start();
    // A folder that appears in the table file's place while the program runs cannot be replaced.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder.File("thermograph.dt"))));
    {
        ModalBoxAnswer answer(QMessageBox::Cancel);
        EXPECT_FALSE(form->close());
        EXPECT_NE(answer.Only().Text.indexOf(QString::fromStdString(folder.File("thermograph.dt"))), -1);
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Settings(), "[Set]\r\nXMax=6\r\nYMax=400\r\nLineWidth=2\r\n" + AnalysisSection());
}

// A settings file that cannot be written once kept the window open with no way out.
TEST_F(Form1SettingsTest, AnUnwritableSettingsFileCanBeLeftWithoutSavingOrRetried) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder.File("thermograph.INI"))));
    {
        auto form = Start();
        ModalBoxAnswer answer(QMessageBox::Discard);
        answer.BeforeAnswer = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->button(QMessageBox::Discard)->text(), QStringLiteral("Close without saving"));
        };
        EXPECT_TRUE(form->close());
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(folder.Exists("thermograph.dt"));
    }
    {
        auto form = Start();
        ModalBoxAnswer answer(QMessageBox::Retry);
        // The operator makes room while the box is up; the retry then saves.
        answer.BeforeAnswer = [&] {
            QDir(QString::fromStdString(folder.File("thermograph.INI"))).removeRecursively();
        };
        EXPECT_TRUE(form->close());
        EXPECT_EQ(answer.Boxes().size(), 1u);
        EXPECT_TRUE(folder.Exists("thermograph.dt"));
        EXPECT_EQ(Settings().rfind("[Set]\r\nXMax=6\r\nYMax=400\r\nLineWidth=2\r\n", 0), 0u) << Settings();
    }
}

} // namespace
