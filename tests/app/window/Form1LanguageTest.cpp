/*
 * Checks that the language chooser retranslates the main window and that the choice persists. Each
 * test starts the window on a settings file written into a temporary folder. It picks a language
 * by setting the cmbLanguage combo box, then delivers the queued language-change events before
 * asserting. The cases cover the caption, buttons, message boxes, status line, analysis table,
 * Runs page, a finished run's verdict, the printed report, the INI setting and text overflow.
 * Helpers visit every page in turn, so whole-window checks also see texts that the other pages
 * hide.
 */
#include "app/support/AppTestSupport.h"

#include "app/chart/ChartView.h"
#include "app/cli/ExportChecks.h"
#include "app/grid/GridView.h"
#include "app/runs/RunsPage.h"
#include "app/window/AnalysisPage.h"
#include "app/window/Form1.h"
#include "app/window/Language.h"
#include "app/window/StatusLine.h"
#include "profile/GridModel.h"
#include "support/MeterSim.h"

#include <qwt_plot.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Positions of the languages in the cmbLanguage combo box; the tests pass them to Choose and print
// them through SCOPED_TRACE.
const int OriginalIndex = 0;
const int EnglishIndex = 1;
const int ChineseIndex = 2;

// Owns a temporary folder for the settings file and the text that Start writes ahead of the port
// section.
class Form1LanguageTest : public testing::Test {
protected:
    // The settings text comes first, so a test's own section such as [Set] stays separate from
    // [Ports]. COM1 points at a file that does not exist, which leaves the status line reading
    // "Not connected: COM1".
    std::unique_ptr<TForm1> Start() {
        folder.Write("thermograph.INI", settings + "[Ports]\r\nCOM1=" + folder.File("no-such-port") + "\r\n");
        return ShowWindowAnsweringThePort(folder);
    }
    // As the user chooses: the widgets hear of the new language from the event queue.
    static void Choose(TForm1& form, int index) {
        Find<QComboBox>(form, "cmbLanguage")->setCurrentIndex(index);
        // Only LanguageChange events are delivered here, so other posted work stays queued while
        // the texts are compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }

    // Declared before any window a test creates, so the INI file is in place before Start shows
    // the window.
    TempFolder folder;
    // Empty unless a test sets it before calling Start.
    std::string settings;
};

// Each page in turn, so that what the pages hide behind each other is looked at as well.
void ForEachPage(TForm1& form, const std::function<void()>& look) {
    auto* pages = Find<QTabWidget>(form, "pgcSetting");
    // Restored after the loop, so the caller finds the same page current as before.
    const int shown = pages->currentIndex();
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        look();
    }
    pages->setCurrentIndex(shown);
}

// Every text that the window shows now on its current page: the caption, the controls' texts
// and titles, the page titles, the chart's title, the analysis table's headings, the status line.
QStringList ShownTexts(TForm1& form) {
    // The caption comes first, then the controls in findChildren order.
    QStringList texts{form.windowTitle()};
    for (QWidget* control : form.findChildren<QWidget*>()) {
        // isVisibleTo works relative to the form, so controls on the pages that are not current
        // are skipped; ForEachPage makes each page current to reach them.
        if (!control->isVisibleTo(&form))
            continue;
        // The else-if chain takes at most one caption per widget. The tab and table checks below
        // stand apart from it because a QTabWidget or QTableWidget matches none of these classes.
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            texts << button->text();
        else if (auto* label = qobject_cast<QLabel*>(control))
            texts << label->text();
        else if (auto* group = qobject_cast<QGroupBox*>(control))
            texts << group->title();
        else if (auto* choice = qobject_cast<QComboBox*>(control))
            texts << choice->currentText();
        else if (auto* plot = qobject_cast<QwtPlot*>(control))
            texts << plot->title().text();
        if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
            for (int tab = 0; tab < tabs->count(); ++tab)
                texts << tabs->tabText(tab);
        }
        // A row without a header item adds an empty string, so a missing heading never matches a
        // word or a CJK character.
        if (auto* table = qobject_cast<QTableWidget*>(control)) {
            for (int row = 0; row < table->rowCount(); ++row)
                texts << (table->verticalHeaderItem(row) ? table->verticalHeaderItem(row)->text()
                                                         : QString());
        }
    }
    return texts;
}

QStringList ShownTextsOfEveryPage(TForm1& form) {
    QStringList texts;
    ForEachPage(form, [&] { texts << ShownTexts(form); });
    return texts;
}

// The ranges cover CJK radicals through unified ideographs, the compatibility ideographs, the CJK
// compatibility forms and the halfwidth/fullwidth forms. Fullwidth punctuation such as "："
// therefore counts as Chinese. The pattern is static, so it is compiled once.
bool HasCjk(const QString& text) {
    static const QRegularExpression cjk(
        QStringLiteral("[\\x{2E80}-\\x{9FFF}\\x{F900}-\\x{FAFF}\\x{FE30}-\\x{FE4F}\\x{FF00}-\\x{FFEF}]"));
    return text.contains(cjk);
}

// The English words of the design's labels, buttons, pages and messages, and of the Runs page
// (the line names Line1 and Line2 are the data's own names and stay).
const QStringList DesignWords = {
    "Open",    "Save",   "Print",    "report",    "Exit",      "Run",      "Stop", "Options",   "Analysis",
    "Delete",  "Add",    "row",      "Meter",     "Data",      "Rapi",     "Widh", "OPER",      "Ysetup",
    "Disp",    "Set",    "Curr",     "Temp",      "Time",      "Liquidus", "Peak", "Reference", "Soak",
    "Slope",   "Limits", "Idle",     "Connected", "Not",       "Port",     "Mark", "Show",      "profile",
    "window",  "norm",   "Line",     "DispLine1", "DispLino2", "Language", "End",  "Step",      "Record",
    "Overlay", "Trend",  "Operator", "Board",     "Job",       "Note",     "Next",
};

// Each word is plain letters and digits, so it goes into the pattern unescaped. The \b anchors
// match whole words only: "row" is found in "Delete row" but not in "rows". The function returns
// an empty string when no word is found, which is what the tests compare against.
std::string DesignWordsIn(const QStringList& texts) {
    QStringList found;
    for (const QString& word : DesignWords) {
        const QRegularExpression whole(QStringLiteral("\\b%1\\b").arg(word));
        for (const QString& text : texts) {
            if (text.contains(whole))
                found << word + QStringLiteral(" in \"") + text + QStringLiteral("\"");
        }
    }
    return found.join(QStringLiteral("; ")).toStdString();
}

// The cases run English, then Chinese, then the original. The last case therefore checks that
// switching back restores the design's mixed texts: a Chinese caption with English buttons.
TEST_F(Form1LanguageTest, TheChooserSwitchesTheCaptionTheButtonsAndTheBoxesAtOnce) {
    const struct {
        int index;
        QString caption, open, run, page, boxTitle, boxText;
    } cases[] = {
        {EnglishIndex, "Temperature Profile Recorder", "Open (&O)", "Run / Stop (&R)", "Options", "Warning",
         "Delete this row?"},
        {ChineseIndex, "温度曲线记录系统", "打开(&O)", "运行/停止(&R)", "选项", "警告", "删除这一行吗？"},
        {OriginalIndex, "温度曲线记录系统", "  Open  (&O)", "Run /Stop(&R)", "Options-", "警告",
         "Your want to delete data "},
    };
    auto form = Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Choose(*form, c.index);
        EXPECT_EQ(form->windowTitle(), c.caption);
        EXPECT_EQ(Find<QPushButton>(*form, "btnOpenFile")->text(), c.open);
        EXPECT_EQ(Find<QAbstractButton>(*form, "btnRun")->text(), c.run);
        EXPECT_EQ(Find<QTabWidget>(*form, "pgcSetting")->tabText(0), c.page);
        // The confirmation is answered with Cancel; only its title and text are compared.
        ModalBoxAnswer answer(QMessageBox::Cancel);
        Find<QPushButton>(*form, "btnDel")->click();
        const ModalBoxAnswer::Box box = answer.Only();
        EXPECT_EQ(box.Title, c.boxTitle);
        EXPECT_EQ(box.Text, c.boxText);
    }
}

// Chinese comes first, so the English and original cases are each reached by switching away from
// Chinese. The original shows the same English status texts as English.
TEST_F(Form1LanguageTest, TheStatusLineAndTheAnalysisPageFollowTheLanguage) {
    auto form = Start();
    auto* status = Find<StatusLine>(*form, "stbStatus");
    auto* analysis = Find<QTableWidget>(*form, "grdAnalysis");
    const struct {
        int index;
        QString state, connectionStart, firstFigure;
    } cases[] = {
        {ChineseIndex, "空闲", "未连接：COM1", "峰值 (℃)"},
        {EnglishIndex, "Idle", "Not connected: COM1", "Peak (℃)"},
        {OriginalIndex, "Idle", "Not connected: COM1", "Peak (℃)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Choose(*form, c.index);
        EXPECT_EQ(status->State->text(), c.state);
        // Compared by prefix only; on a mismatch the whole text is printed.
        EXPECT_TRUE(status->Connection->text().startsWith(c.connectionStart))
            << status->Connection->text().toStdString();
        EXPECT_EQ(analysis->verticalHeaderItem(0)->text(), c.firstFigure);
    }
}

// There is no original case; the final Choose puts the window back in its design language.
TEST_F(Form1LanguageTest, TheRunsPagesPlaceholdersTipsAndFiltersFollowTheLanguage) {
    const struct {
        int index;
        QString search, fromTip, toTip, any, profile;
        QStringList verdicts;
    } cases[] = {
        {ChineseIndex,
         "搜索电路板、操作员、工单、备注",
         "从这一天起的记录",
         "到这一天为止的记录",
         "全部",
         "曲线设定",
         {"全部结论", "合格", "不合格", "不完整"}},
        {EnglishIndex,
         "Search board, operator, job, note",
         "Runs from this day on",
         "Runs up to this day",
         "any",
         "Profile",
         {"any verdict", "pass", "fail", "incomplete"}},
    };
    auto form = Start();
    RunsPage& page = *Find<RunsPage>(*form, "ts4");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Choose(*form, c.index);
        EXPECT_EQ(page.edtRunSearch->placeholderText(), c.search);
        EXPECT_EQ(page.dtpRunsFrom->toolTip(), c.fromTip);
        EXPECT_EQ(page.dtpRunsTo->toolTip(), c.toTip);
        EXPECT_EQ(page.dtpRunsFrom->specialValueText(), c.any);
        // A QDateEdit shows its special value text while its date equals its minimum. Matching it
        // here means the "to" bound starts without a limit.
        EXPECT_EQ(page.dtpRunsTo->text(), c.any) << "the date bound without a limit";
        EXPECT_EQ(page.cmbRunsProfile->lineEdit()->placeholderText(), c.profile);
        // ASSERT rather than EXPECT, so the loop below never indexes past the expected list.
        ASSERT_EQ(page.cmbRunsVerdict->count(), c.verdicts.size());
        for (int item = 0; item < page.cmbRunsVerdict->count(); ++item)
            EXPECT_EQ(page.cmbRunsVerdict->itemText(item), c.verdicts[item]);
    }
    // The filter's values are the catalogue's, whatever the language.
    EXPECT_EQ(page.cmbRunsVerdict->itemData(0).toString(), QString());
    EXPECT_EQ(page.cmbRunsVerdict->itemData(2).toString(), QStringLiteral("fail"));
    Choose(*form, OriginalIndex);
}

// The verdict of a run that has ended stays in the status line and follows a later switch.
TEST_F(Form1LanguageTest, TheVerdictOfTheLastRunFollowsTheLanguage) {
    // The norm's peak limits are 0 to 400, wide enough that the recorded run ends with PASS.
    QDir(QString::fromStdString(folder.Path())).mkpath(QStringLiteral("norms"));
    folder.Write("norms/room.ini", "[Norm]\nName=Room\nPeakMin=0\nPeakMax=400\n");
    MeterSim meter({"--speed", "30"});
    // COM1 is tied to the simulated meter, so the run starts and stops against a live port.
    auto form = ShowWindowWithCom1(folder, meter.Path());
    ASSERT_TRUE(form->Session().Port.Connected);
    // The test ticks by hand.
    Find<QTimer>(*form, "tmrData")->setInterval(24 * 3600 * 1000);
    QComboBox& norm = *Find<AnalysisPage>(*form, "ts3")->cmbNorm;
    norm.setCurrentIndex(norm.findText(QStringLiteral("room.ini")));
    QLabel& state = *Find<StatusLine>(*form, "stbStatus")->State;
    // The first click starts recording; the three hand ticks below each wait for the meter's
    // reply, and the second click stops the run.
    QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
    ASSERT_TRUE(WaitForMeter(*form));
    for (int tick = 0; tick < 3; ++tick) {
        form->tmrDataTimer();
        ASSERT_TRUE(WaitForMeter(*form));
    }
    QTest::mouseClick(Find<QToolButton>(*form, "btnRun"), Qt::LeftButton);
    ASSERT_TRUE(WaitForMeter(*form));
    // The verdict replaces the "Recording" text only after the stop is handled, so the test waits
    // for that change before reading the verdict.
    ASSERT_TRUE(WaitUntil([&] { return !state.text().startsWith(QStringLiteral("Recording")); }));
    ASSERT_TRUE(state.text().startsWith(QStringLiteral("PASS — window index"))) << state.text().toStdString();
    const struct {
        int index;
        QString start;
    } cases[] = {
        {ChineseIndex, "合格 — 窗口指数"},
        {EnglishIndex, "PASS — window index"},
        {OriginalIndex, "PASS — window index"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Choose(*form, c.index);
        EXPECT_TRUE(state.text().startsWith(c.start)) << state.text().toStdString();
    }
}

// The printed report: its header line, the profile's table and the analysis' table.
TEST_F(Form1LanguageTest, TheReportFollowsTheLanguage) {
    const struct {
        int index;
        QStringList texts;
    } cases[] = {
        {ChineseIndex,
         {"文件（未保存）", "曲线设定 Lead-free 217", "速率 (℃/分)", "分析：液相线 217 ℃", "峰值 (℃)",
          "峰值差 (曲线1 - 曲线2) (℃)："}},
        {EnglishIndex,
         {"File (not saved)", "Profile Lead-free 217", "Rate (℃/min)", "Analysis: Liquidus 217 ℃", "Peak (℃)",
          "Peak difference (Line1 - Line2) (℃):"}},
        {OriginalIndex,
         {"File (not saved)", "Profile Lead-free 217", "Rate (℃/min)", "Analysis: Liquidus 217 ℃", "Peak (℃)",
          "Peak difference (Line1 - Line2) (℃):"}},
    };
    auto form = Start();
    GridModel& grid = Find<GridView>(*form, "Grid")->Model();
    // The name entered in the profile's cell shows up in the report's "Profile" line in every
    // language.
    grid.SetCell(0, 1, CellValue::FromText("Lead-free 217"));
    grid.SetCurrentCell(1, 1);
    QPrinter& printer = Find<ChartView>(*form, "iPlot1")->Printer();
    // Printing goes to a PDF in the temporary folder, so the report text can be read back without
    // a printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = QString::fromStdString(folder.File("printed.pdf"));
    printer.setOutputFileName(printed);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Choose(*form, c.index);
        {
            // The script accepts the print dialog. The braces close before the PDF is read, so the
            // script's scope has ended by then.
            ModalScript script({[](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); }});
            Find<QPushButton>(*form, "btnPrintReport")->click();
        }
        const QString text = PdfText(printed);
        for (const QString& expected : c.texts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in\n" << text.toStdString();
        // CJK text must appear exactly when Chinese is chosen; the original report holds none.
        EXPECT_EQ(HasCjk(text), c.index == ChineseIndex) << text.toStdString();
    }
}

TEST_F(Form1LanguageTest, TheChoiceIsKeptInTheSettingsFileAndShownAtTheNextStart) {
    {
        auto form = Start();
        Choose(*form, ChineseIndex);
        // Closing the window writes the settings file, which is read back below.
        EXPECT_TRUE(form->close());
    }
    EXPECT_NE(folder.Read("thermograph.INI").find("Language=中文\r\n"), std::string::npos);
    auto form = ShowWindowAnsweringThePort(folder);
    EXPECT_EQ(Find<QComboBox>(*form, "cmbLanguage")->currentText(), QStringLiteral("中文"));
    EXPECT_EQ(Find<QPushButton>(*form, "btnOpenFile")->text(), QStringLiteral("打开(&O)"));
    // Returns the new window to the original language before the test ends.
    Choose(*form, OriginalIndex);
}

// A value that matches no language leaves the combo box on the original. Closing the window writes
// the value back unchanged.
TEST_F(Form1LanguageTest, AValueThatNamesNoLanguageShowsTheOriginalAndStaysInTheFile) {
    settings = "[Set]\r\nLanguage=Klingon\r\n";
    auto form = Start();
    EXPECT_EQ(Find<QComboBox>(*form, "cmbLanguage")->currentIndex(), OriginalIndex);
    EXPECT_EQ(Find<QPushButton>(*form, "btnOpenFile")->text(), QStringLiteral("  Open  (&O)"));
    EXPECT_TRUE(form->close());
    EXPECT_NE(folder.Read("thermograph.INI").find("Language=Klingon\r\n"), std::string::npos);
}

// The last part proves that both checks can fire: the original holds CJK text and design words, so
// an empty result in the other languages means something.
TEST_F(Form1LanguageTest, TheEnglishWindowShowsNoChineseAndTheChineseWindowNoDesignWord) {
    auto form = Start();
    Choose(*form, EnglishIndex);
    for (const QString& text : ShownTextsOfEveryPage(*form))
        EXPECT_FALSE(HasCjk(text)) << text.toStdString();
    Choose(*form, ChineseIndex);
    EXPECT_EQ(DesignWordsIn(ShownTextsOfEveryPage(*form)), "");
    Choose(*form, OriginalIndex);
    // The check itself: the original mixes both.
    const QStringList original = ShownTextsOfEveryPage(*form);
    EXPECT_TRUE(std::any_of(original.begin(), original.end(), HasCjk));
    EXPECT_NE(DesignWordsIn(original), "");
}

// What a control needs to show its whole text, beyond which it would be cut off.
int NeededWidth(QWidget* control) {
    if (auto* group = qobject_cast<QGroupBox*>(control))
        return group->fontMetrics().horizontalAdvance(group->title()) + 16;
    if (qobject_cast<QAbstractButton*>(control) != nullptr)
        return control->sizeHint().width();
    return 0;
}

// Collects three kinds of overflow on every page: a control narrower than it needs, a label
// outside its parent or over a sibling, and a tab bar wider than the tab widget. The widths are
// part of each string, so a control that already overflowed in the design by a different amount
// counts as a new overflow.
QSet<QString> Overflows(TForm1& form) {
    QSet<QString> overflows;
    ForEachPage(form, [&] {
        for (QWidget* control : form.findChildren<QWidget*>()) {
            if (!control->isVisibleTo(&form))
                continue;
            const int needed = NeededWidth(control);
            if (needed > control->width())
                overflows << QStringLiteral("%1 needs %2 of %3")
                                 .arg(control->objectName())
                                 .arg(needed)
                                 .arg(control->width());
            // A label grows to its text, but never out of its panel nor over a control beside it.
            auto* label = qobject_cast<QLabel*>(control);
            // Labels in a layout are skipped, since the layout positions them; so are blank
            // labels.
            if (label == nullptr || label->text().trimmed().isEmpty() ||
                label->parentWidget()->layout() != nullptr)
                continue;
            if (!label->parentWidget()->rect().contains(label->geometry()))
                overflows << label->objectName() + QStringLiteral(" leaves its panel");
            for (QWidget* sibling :
                 label->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (sibling != label && sibling->isVisibleTo(&form) &&
                    sibling->geometry().intersects(label->geometry()))
                    overflows << label->objectName() + QStringLiteral(" covers ") + sibling->objectName();
            }
        }
        auto* pages = Find<QTabWidget>(form, "pgcSetting");
        if (pages->tabBar()->sizeHint().width() > pages->width())
            overflows << QStringLiteral("the page titles");
    });
    return overflows;
}

// Measured against the design's own texts, whose labels already reach over their neighbours here
// and there.
TEST_F(Form1LanguageTest, NoTranslatedTextOverflowsItsControl) {
    auto form = Start();
    const QSet<QString> design = Overflows(*form);
    for (const int index : {EnglishIndex, ChineseIndex}) {
        SCOPED_TRACE(index);
        Choose(*form, index);
        const QSet<QString> added = Overflows(*form) - design;
        EXPECT_EQ(QStringList(added.begin(), added.end()).join(QStringLiteral("; ")).toStdString(), "");
    }
    Choose(*form, OriginalIndex);
}

// Matching is exact and case-sensitive: "english", "Chinese" and an empty value all give the
// original. The loop checks that every language's setting value maps back to the same language.
TEST(LanguageSettingTest, EachValueNamesItsLanguage) {
    const struct {
        const char* value;
        Language language;
    } cases[] = {
        {"Original", Language::Original}, {"English", Language::English}, {"中文", Language::Chinese},
        {"english", Language::Original},  {"", Language::Original},       {"Chinese", Language::Original},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(LanguageOfSetting(c.value), c.language);
    }
    for (const Language language : Languages())
        EXPECT_EQ(LanguageOfSetting(LanguageSetting(language)), language);
}

} // namespace
