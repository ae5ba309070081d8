/*
 * Drives the main window over a temporary folder to check how a chosen norm file judges the
 * analysis: the verdict banner, the Limits column and its cell colours, saving edited limits, a
 * norm that fails to read, one norm remembered per profile row, copying a preset, the peak window
 * band on the chart, and the status-line verdict when a run ends. Each test writes its norm files
 * under the folder's norms directory before it starts the window. Modal dialogs are answered by a
 * ModalScript or ModalBoxAnswer built before the click that opens them, in a scope that ends right
 * after that click.
 */
#include "app/support/AppTestSupport.h"

#include "analysis/NormPresets.h"
#include "app/chart/ChartView.h"
#include "app/chart/PeakWindowBand.h"
#include "app/grid/GridView.h"
#include "app/window/AnalysisPage.h"
#include "app/window/AnalysisView.h"
#include "app/window/Form1.h"
#include "app/window/NormLimitsDialog.h"
#include "app/window/SpinEdit.h"
#include "app/window/StatusLine.h"
#include "curves/CurveFile.h"
#include "support/MeterSim.h"

#include <qwt_plot_zoneitem.h>

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The two-line curve file the tests load; the figures quoted in the comment on LabNorm come from
// it.
const std::string Fixture = std::string(TEST_DATA_DIR) + "/ReflowTwoLines.Ps";

// Against the fixture with liquidus 220: Line1's peak 260 in the middle of 240..280, its soak of
// 3.125 s and rise of 16 fail; Line2's peak 240 at the bound (100 %), its null point a gap.
const char LabNorm[] =
    "; our lab's limits\r\n[Norm]\r\nName=Lab\r\nLiquidus=220\r\nPeakMin=240\r\nPeakMax=280\r\n"
    "SoakMin=5\r\nRiseMax=10\r\n";

class Form1NormTest : public testing::Test {
protected:
    // Each call builds a new window over the same folder, so files and settings left by an earlier
    // window are there for the next one, which EachProfileRowRemembersItsNorm relies on.
    std::unique_ptr<TForm1> Start() { return ShowWindowAnsweringThePort(folder); }
    void WriteNorm(const std::string& name, const std::string& text) {
        // mkpath also succeeds when the folder already exists, so a second norm file can be
        // written the same way.
        QDir(QString::fromStdString(folder.Path())).mkpath(QStringLiteral("norms"));
        folder.Write("norms/" + name, text);
    }
    // Every helper below reaches the analysis page through its object name ts3.
    static AnalysisPage& Page(TForm1& form) { return *Find<AnalysisPage>(form, "ts3"); }
    // Selects by the text shown in the chooser, which is the file name or the entry "(no norm)".
    static void Choose(TForm1& form, const char* file) {
        QComboBox& chooser = *Page(form).cmbNorm;
        const int index = chooser.findText(QString::fromUtf8(file));
        // In a void helper, ASSERT only returns from the helper: a missing entry fails the test,
        // but the caller carries on.
        ASSERT_GE(index, 0) << file;
        chooser.setCurrentIndex(index);
    }
    static QTableWidgetItem& Item(TForm1& form, int row, int col) {
        QTableWidgetItem* item = Page(form).grdAnalysis->item(row, col);
        EXPECT_NE(item, nullptr);
        return *item;
    }
    static QColor BannerColor(TForm1& form) {
        QLabel& banner = *Page(form).lblVerdict;
        // Reads the colour from a rendering of the label at pixel (1, 1), so the check covers what
        // is actually drawn and not just a stored property.
        return banner.grab().toImage().pixelColor(1, 1);
    }
    // Green, red or amber, as the eye tells them: by hue.
    static bool LooksLike(const QColor& color, Verdict verdict) {
        // Red wraps around hue 0, so Fail is tested at both ends of the circle; Incomplete leaves
        // the switch and is tested against the amber range 30 to 50.
        const int hue = color.hslHue();
        switch (verdict) {
        case Verdict::Pass:
            return hue >= 90 && hue <= 150;
        case Verdict::Fail:
            return hue <= 10 || hue >= 350;
        case Verdict::Incomplete:
            break;
        }
        return hue >= 30 && hue <= 50;
    }
    // A step of the limits editor: types the cells' texts ({row, col, text}) and saves.
    struct CellText {
        int Row, Col;
        const char* Text;
    };
    // The lambda keeps its own copy of the cells because it runs later, when the dialog opens. In
    // the editor's grid, column 0 is Min and column 1 is Max; for example {4, 1, "20"} sets the
    // rise Max.
    static ModalScript::Step EditLimits(std::vector<CellText> cells) {
        return [cells](QWidget* modal) {
            auto* dialog = qobject_cast<NormLimitsDialog*>(modal);
            // Any other modal, such as an error box, fails the step and names its class.
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            for (const CellText& cell : cells)
                dialog->grdLimits->item(cell.Row, cell.Col)->setText(QString::fromUtf8(cell.Text));
            dialog->btnSaveNorm->click();
        };
    }

    TempFolder folder;
};

TEST_F(Form1NormTest, TheBannerTheLimitsAndTheColoursShowTheVerdict) {
    WriteNorm("lab.ini", LabNorm);
    auto form = Start();
    // Before any curve is loaded or any norm is chosen, the banner is hidden.
    EXPECT_TRUE(Page(*form).lblVerdict->isHidden()) << "no norm chosen";
    LoadCurveFile(Find<ChartView>(*form, "iPlot1")->Data(), Fixture);
    // One column of figures for each line of the fixture: column 0 is Line1, column 1 is Line2.
    EXPECT_EQ(Page(*form).grdAnalysis->columnCount(), 2);
    Choose(*form, "lab.ini");

    // Choosing the norm judges the loaded curves at once. It also puts the norm's liquidus 220
    // into the thresholds and locks the page's liquidus box.
    ASSERT_TRUE(form->Analysis().Judgement());
    EXPECT_EQ(form->Analysis().Current().Thresholds.Liquidus, 220) << "the norm's liquidus";
    EXPECT_FALSE(Page(*form).NumLiquidus->isEnabled());
    EXPECT_TRUE(Page(*form).NumSoakLow->isEnabled()) << "the norm leaves the soak band to the page";

    QLabel& banner = *Page(*form).lblVerdict;
    EXPECT_FALSE(banner.isHidden());
    // The verdict word comes first, then the window index, then the gap in Line2.
    EXPECT_EQ(banner.text(), QStringLiteral("FAIL — window index 100 % · Line2 has a gap"));
    EXPECT_EQ(BannerColor(*form), AnalysisPage::VerdictColor(Verdict::Fail));
    // The colour is checked twice: once against the page's own verdict colour, and once by hue, so
    // a palette that turns the colour into another hue is caught.
    EXPECT_TRUE(LooksLike(BannerColor(*form), Verdict::Fail)) << BannerColor(*form).name().toStdString();

    // The limits beside the figures, each limited figure in its check's colour.
    EXPECT_EQ(Page(*form).grdAnalysis->horizontalHeaderItem(2)->text(), "Limits");
    // Rows 0, 4 and 5 hold the peak, soak and rise. A range reads "A to B", a lone Min reads "at
    // least", and a lone Max reads "at most".
    EXPECT_EQ(Item(*form, 0, 2).text(), "240 to 280");
    EXPECT_EQ(Item(*form, 4, 2).text(), "at least 5");
    EXPECT_EQ(Item(*form, 5, 2).text(), "at most 10");
    EXPECT_EQ(Item(*form, 1, 2).text(), "") << "the time of the peak has no limit";
    // Line1 passes its peak of 260 but fails soak and rise; Line2 passes all three.
    const struct {
        int Row, Col;
        CheckState State;
    } cells[] = {{0, 0, CheckState::Pass}, {4, 0, CheckState::Fail}, {5, 0, CheckState::Fail},
                 {0, 1, CheckState::Pass}, {4, 1, CheckState::Pass}, {5, 1, CheckState::Pass}};
    for (const auto& cell : cells) {
        const QColor color = Item(*form, cell.Row, cell.Col).background().color();
        EXPECT_EQ(color, AnalysisPage::CheckColor(cell.State)) << cell.Row << ", " << cell.Col;
        EXPECT_TRUE(LooksLike(color, cell.State == CheckState::Pass ? Verdict::Pass : Verdict::Fail))
            << cell.Row << ", " << cell.Col;
    }
    // A figure without limits gets no brush at all, not a neutral colour.
    EXPECT_EQ(Item(*form, 1, 0).background().style(), Qt::NoBrush) << "a figure without limits";

    // Without a norm the page is as before.
    Choose(*form, "(no norm)");
    EXPECT_TRUE(banner.isHidden());
    EXPECT_EQ(Page(*form).grdAnalysis->columnCount(), 2);
    EXPECT_EQ(Item(*form, 0, 0).background().style(), Qt::NoBrush);
    EXPECT_TRUE(Page(*form).NumLiquidus->isEnabled());
}

// The editor's limits go into the norm's file, its comments kept, and judge at once.
TEST_F(Form1NormTest, SavedLimitsJudgeAtOnceAndKeepTheFilesComments) {
    WriteNorm("lab.ini", LabNorm);
    auto form = Start();
    LoadCurveFile(Find<ChartView>(*form, "iPlot1")->Data(), Fixture);
    Choose(*form, "lab.ini");
    {
        // Soak: no Min; rise: Max 20.
        ModalScript script({EditLimits({{2, 0, ""}, {4, 1, "20"}})});
        Page(*form).btnEditNorm->click();
    }

    // With no soak Min and a rise Max of 20 against Line1's rise of 16, Line1 has no failed check
    // left. The gap in Line2 therefore makes the verdict INCOMPLETE where it was FAIL before.
    EXPECT_EQ(Page(*form).lblVerdict->text(),
              QStringLiteral("INCOMPLETE — window index 100 % · Line2 has a gap"));
    EXPECT_EQ(BannerColor(*form), AnalysisPage::VerdictColor(Verdict::Incomplete));
    EXPECT_TRUE(LooksLike(BannerColor(*form), Verdict::Incomplete))
        << BannerColor(*form).name().toStdString();
    const std::string saved = folder.Read("norms/lab.ini");
    // rfind at position 0 checks that the file starts with this text. The leading comment line is
    // kept, SoakMin is written empty rather than dropped, RiseMax takes the new value, and the
    // keys stay in their order.
    EXPECT_EQ(saved.rfind(
                  "; our lab's limits\r\n[Norm]\r\nName=Lab\r\nLiquidus=220\r\nPeakMin=240\r\nPeakMax=280\r\n"
                  "SoakMin=\r\nRiseMax=20\r\n",
                  0),
              0u)
        << saved;

    // A Min not below its Max is refused, the editor stays open, and the file stays as it was.
    QString message;
    {
        // The steps run in order: the editor gets PeakMin 300 and saves, the message box that
        // refuses it is accepted, and the editor, still open, is cancelled.
        ModalScript script({EditLimits({{0, 0, "300"}}),
                            [&message](QWidget* modal) {
                                auto* box = qobject_cast<QMessageBox*>(modal);
                                ASSERT_NE(box, nullptr) << modal->metaObject()->className();
                                message = box->text();
                                box->accept();
                            },
                            [](QWidget* modal) {
                                ASSERT_NE(qobject_cast<NormLimitsDialog*>(modal), nullptr) << "still open";
                                static_cast<QDialog*>(modal)->reject();
                            }});
        Page(*form).btnEditNorm->click();
    }
    EXPECT_NE(message.indexOf(QStringLiteral("PeakMin 300 is not below PeakMax 280")), -1)
        << message.toStdString();
    // The file must match the text saved by the first edit, so the refused save wrote nothing.
    EXPECT_EQ(folder.Read("norms/lab.ini"), saved);
}

// A norm file that does not read is named in the error box, and nothing is judged against it.
TEST_F(Form1NormTest, ANormThatDoesNotReadIsShownAndNotUsed) {
    WriteNorm("lab.ini", LabNorm);
    WriteNorm("bad.ini", "[Norm]\nPeakMin=hot\n");
    auto form = Start();
    Choose(*form, "lab.ini");
    ASSERT_TRUE(form->Analysis().Norm());
    // Catches the error box raised by choosing bad.ini.
    ModalBoxAnswer box;
    Choose(*form, "bad.ini");
    EXPECT_EQ(box.Only().Text.toStdString(),
              folder.File("norms/bad.ini") + ", line 2: PeakMin 'hot' is not a number");
    // The lab norm chosen before is dropped too; it is not kept in place of the bad one.
    EXPECT_FALSE(form->Analysis().Norm());
    EXPECT_TRUE(Page(*form).lblVerdict->isHidden());
}

TEST_F(Form1NormTest, EachProfileRowRemembersItsNorm) {
    WriteNorm("a.ini", "[Norm]\nName=A norm\nPeakMax=250\n");
    WriteNorm("b.ini", "[Norm]\nName=B norm\nPeakMax=230\n");
    auto form = Start();
    // Column 0 holds the line names, so rows 1 and 2 get profile names. The same lambda serves
    // both windows.
    const auto nameRows = [](TForm1& window) -> GridModel& {
        GridModel& grid = Find<GridView>(window, "Grid")->Model();
        grid.SetRowCount(3);
        grid.SetCellFromText(0, 1, "Lead free");
        grid.SetCellFromText(0, 2, "Leaded");
        return grid;
    };
    GridModel& grid = nameRows(*form);
    // SetCurrentCell takes (column, row), so this makes row 1, "Lead free", the current row.
    grid.SetCurrentCell(1, 1);
    Choose(*form, "a.ini");
    grid.SetCurrentCell(1, 2);
    EXPECT_EQ(Page(*form).ChosenNormFile(), "") << "the second row has no norm yet";
    EXPECT_FALSE(form->Analysis().Norm());
    Choose(*form, "b.ini");

    grid.SetCurrentCell(1, 1);
    EXPECT_EQ(Page(*form).ChosenNormFile(), "a.ini");
    ASSERT_TRUE(form->Analysis().Norm());
    EXPECT_EQ(form->Analysis().Norm()->Name, "A norm");
    // A different column of row 2 still gives B norm: the norm follows the row, not the cell.
    grid.SetCurrentCell(2, 2);
    EXPECT_EQ(form->Analysis().Norm()->Name, "B norm");
    // The choices are stored in thermograph.INI under [ProfileNorms], keyed by each row's name,
    // with CRLF line ends.
    EXPECT_NE(folder.Read("thermograph.INI").find("[ProfileNorms]\r\nLead free=a.ini\r\nLeaded=b.ini\r\n"),
              std::string::npos)
        << folder.Read("thermograph.INI");

    // A new start finds the row's norm again.
    form.reset();
    form = Start();
    // The rows are named again on the new window, and moving to row 2, "Leaded", must bring back
    // b.ini.
    nameRows(*form).SetCurrentCell(1, 2);
    EXPECT_EQ(Page(*form).ChosenNormFile(), "b.ini");
}

TEST_F(Form1NormTest, NewFromCopiesAPresetAndChoosesIt) {
    auto form = Start();
    // Both rounds ask for the same name. The second round finds Sn63Pb37.ini taken and gets " 2"
    // before the extension.
    for (const char* expected : {"Sn63Pb37.ini", "Sn63Pb37 2.ini"}) {
        ModalScript script({[](QWidget* modal) {
            auto* dialog = qobject_cast<QInputDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->setTextValue(QStringLiteral("Sn63Pb37.ini"));
            dialog->accept();
        }});
        Page(*form).btnNewNorm->click();
        // Each copy holds the text of preset index 1 unchanged.
        EXPECT_EQ(folder.Read(std::string("norms/") + expected), NormPresets()[1].Text);
        EXPECT_EQ(Page(*form).ChosenNormFile(), expected);
    }
    ASSERT_TRUE(form->Analysis().Norm());
    EXPECT_EQ(form->Analysis().Norm()->Name, "Sn63Pb37 standard");
    ModalScript script({[](QWidget* modal) {
        auto* dialog = qobject_cast<NormLimitsDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->grdLimits->item(0, 1)->text(), "220") << "the preset's peak Max";
        // Rejecting the editor leaves the copied file as it is.
        dialog->reject();
    }});
    Page(*form).btnEditNorm->click();
}

TEST_F(Form1NormTest, ThePeakWindowIsABandOnTheChart) {
    WriteNorm("lab.ini", LabNorm);
    auto form = Start();
    // The test holds this reference throughout, and the band item's visibility follows the norm
    // and the check box.
    const PeakWindowBand& band = form->Analysis().PeakWindow();
    EXPECT_FALSE(band.IsShown());
    Choose(*form, "lab.ini");
    // A norm alone does not show the band.
    EXPECT_FALSE(band.Item().isVisible()) << "until switched on";
    Page(*form).chkPeakWindow->setChecked(true);
    EXPECT_TRUE(band.Item().isVisible());
    EXPECT_EQ(band.Item().plot(), Find<ChartView>(*form, "iPlot1"));
    // The band spans the lab norm's PeakMin to PeakMax, 240 to 280.
    EXPECT_EQ(band.Item().interval().minValue(), 240);
    EXPECT_EQ(band.Item().interval().maxValue(), 280);
    Page(*form).chkPeakWindow->setChecked(false);
    EXPECT_FALSE(band.Item().isVisible()) << "switched off";
    // The box is left checked while the norm is removed, so the band must hide because the norm is
    // gone, not because the box was unchecked.
    Page(*form).chkPeakWindow->setChecked(true);
    Choose(*form, "(no norm)");
    EXPECT_FALSE(band.Item().isVisible()) << "no norm, no window";
}

// When the run ends, the status line gives its verdict; a new run starts without one.
TEST_F(Form1NormTest, TheStatusLineGivesTheVerdictWhenTheRunEnds) {
    // Limits from 0 to 400, so every recorded peak passes and each run should end PASS.
    WriteNorm("room.ini", "[Norm]\nName=Room\nPeakMin=0\nPeakMax=400\n");
    MeterSim meter({"--speed", "30"});
    auto form = ShowWindowWithCom1(folder, meter.Path());
    ASSERT_TRUE(form->Session().Port.Connected);
    // The test ticks by hand.
    Find<QTimer>(*form, "tmrData")->setInterval(24 * 3600 * 1000);
    Choose(*form, "room.ini");
    QLabel& state = *Find<StatusLine>(*form, "stbStatus")->State;
    // Two runs are made: the second must show Recording while it runs, not the verdict of the
    // first run.
    for (int run = 0; run < 2; ++run) {
        QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
        ASSERT_TRUE(WaitForMeter(*form));
        for (int tick = 0; tick < 3; ++tick) {
            form->tmrDataTimer();
            ASSERT_TRUE(WaitForMeter(*form));
        }
        EXPECT_TRUE(state.text().startsWith(QStringLiteral("Recording"))) << state.text().toStdString();
        // The second click on Run ends the run. The verdict may show later, so the test waits for
        // the status to leave Recording.
        QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
        ASSERT_TRUE(WaitForMeter(*form));
        ASSERT_TRUE(WaitUntil([&] { return !state.text().startsWith(QStringLiteral("Recording")); }));
        ASSERT_TRUE(form->Analysis().Judgement());
        // The status text is exactly the summary of the judgement, and the banner turns green with
        // it.
        EXPECT_EQ(state.text().toStdString(), VerdictSummary(*form->Analysis().Judgement()));
        EXPECT_EQ(state.text().left(4), "PASS");
        EXPECT_TRUE(LooksLike(BannerColor(*form), Verdict::Pass)) << BannerColor(*form).name().toStdString();
    }
}

} // namespace
