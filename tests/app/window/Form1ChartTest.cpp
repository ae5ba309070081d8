/*
 * Drives the main window's chart, its spin editors and check boxes, and its Save, Open, Print and
 * Print report buttons, checking axes, curves, files written and printed output. Each test starts
 * a window over a temporary folder whose settings name a serial port that does not exist. Modal
 * dialogs opened by a click are answered by ModalScript steps: the steps run in order, one per
 * dialog, and each checks how the dialog was set up before naming a file, answering a question or
 * cancelling. Record fills both channels with three points so that saves, exports and reports have
 * data.
 */
#include "app/support/AppTestSupport.h"

#include "app/chart/ChartCursor.h"
#include "app/chart/ChartCurve.h"
#include "app/chart/ChartView.h"
#include "app/cli/ExportChecks.h"
#include "app/grid/GridView.h"
#include "app/window/Form1.h"
#include "app/window/SpinEdit.h"
#include "app/window/StatusLine.h"
#include "curves/ChartData.h"
#include "profile/GridModel.h"

#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// Seconds in a day: chart X values are fractions of a day, so a point at second s sits at s / Day,
// and 1 / 86400 is the 1.15740740740741E-5 seen in the saved curve file.
constexpr double Day = 86400;
// The curve file filter; it is the first filter offered by both Open and Save, and the one
// selected when either dialog opens.
const QString CurveFilter = QStringLiteral("曲线文件 (*.Ps)");

// The file dialog step: checks how the handler set the dialog up, then names the file.
ModalScript::Step ChooseFile(const std::string& folder, const QString& name, bool saving) {
    return [=](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        // Save also offers the exports, but starts on the curve file.
        EXPECT_EQ(dialog->nameFilters().first(), CurveFilter);
        // Save offers five filters, the curve file and the four exports listed in the format cases
        // below; Open offers one.
        EXPECT_EQ(dialog->nameFilters().size(), saving ? 5 : 1);
        EXPECT_EQ(dialog->selectedNameFilter(), CurveFilter);
        EXPECT_EQ(dialog->directory().absolutePath(), QString::fromStdString(folder));
        EXPECT_EQ(dialog->acceptMode(), saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        if (saving) {
            EXPECT_EQ(dialog->defaultSuffix(), "Ps");
        }
        // Typed into the name box, as the user does.
        auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nameBox, nullptr);
        nameBox->setText(name);
        static_cast<QDialog*>(dialog)->accept();
    };
}

// Rejects whatever dialog is open; it ends a file dialog that reopens after a No to the replace
// question, and it also stands for a user who cancels.
ModalScript::Step Cancel() {
    return [](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    };
}

// A message box step: records the text and clicks the button.
ModalScript::Step AnswerBox(QString& text, QMessageBox::StandardButton button) {
    // The text is captured by reference, so the QString must outlive the script; each test
    // declares it before the scope holding the script.
    return [&text, button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr) << modal->metaObject()->className();
        text = box->text();
        box->button(button)->click();
    };
}

// The file dialog step of a save in another format: picks the filter in the dialog's type box
// as the user does (which sets the default suffix), records that suffix, then names the file.
ModalScript::Step ChooseFilterAndFile(const QString& filter, const QString& name, QString& suffix) {
    // Only suffix is captured by reference; filter and name are copied into the step, so
    // temporaries may be passed.
    return [=, &suffix](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        const int wanted = types->findText(filter);
        ASSERT_GE(wanted, 0) << filter.toStdString();
        // The loop only steps down: the box must start at or above the wanted entry. If it starts
        // below, nothing is pressed and the filter check that follows fails.
        while (types->currentIndex() < wanted)
            QTest::keyClick(types, Qt::Key_Down);
        EXPECT_EQ(dialog->selectedNameFilter(), filter);
        // Recorded before the name is typed, so it is the suffix the filter set, even where the
        // typed name carries another extension.
        suffix = dialog->defaultSuffix();
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
        static_cast<QDialog*>(dialog)->accept();
    };
}

class Form1ChartTest : public testing::Test {
protected:
    // COM1 points at a file that is never created, so opening the port fails on every start.
    Form1ChartTest() {
        // COM1 is not there: the start shows the port message, which is answered.
        folder.Write("thermograph.INI", "[Ports]\r\nCOM1=" + folder.File("no-such-port") + "\r\n");
    }

    // Both folder arguments point at the temporary folder, so settings and every file the window
    // reads or writes stay inside it.
    std::unique_ptr<TForm1> NewWindow() const {
        return std::make_unique<TForm1>(AppFiles::InFolder(folder.Path(), folder.Path()));
    }

    std::unique_ptr<TForm1> Start() const {
        auto form = NewWindow();
        // The answerer is destroyed when Start returns, so the port message has to come up while
        // show runs; AnyNumber also passes if none appears.
        ModalBoxAnswer portMessage(QMessageBox::Ok, ModalBoxAnswer::Expect::AnyNumber);
        form->show();
        return form;
    }

    // Returns the data behind the chart widget named iPlot1; points added there are what the chart
    // draws, saves and prints.
    static ChartData& Chart(TForm1& form) { return Find<ChartView>(form, "iPlot1")->Data(); }

    // Two channels of a short recording, line 2 ending in a null point.
    static void Record(TForm1& form) {
        ChartData& chart = Chart(form);
        for (int second = 1; second <= 3; ++second) {
            // Channel 0 gets 25, 26, 27 and channel 1 gets 31, 32, 33 at seconds 1, 2 and 3.
            chart.AddPoint(0, second / Day, 24 + second);
            chart.AddPoint(1, second / Day, 30 + second);
        }
        // Index 2 is the third point of channel 1 (33); it is written as Null in the curve file
        // and as an empty cell in the CSV export.
        chart.SetPointNull(1, 2, true);
    }

    TempFolder folder;
};

TEST_F(Form1ChartTest, TheWindowSetsUpTheAxesInMinutesAndSeconds) {
    // The window is never shown here, so these axis settings come from construction alone, not
    // from showing it.
    auto form = NewWindow();
    ChartView& chart = *Find<ChartView>(*form, "iPlot1");
    EXPECT_EQ(chart.XAxis().Minimum, 0);
    EXPECT_EQ(chart.XAxis().Span, 361 / Day);
    EXPECT_EQ(chart.YAxis().Minimum, 0);
    EXPECT_EQ(chart.YAxis().Span, 400);
    EXPECT_EQ(chart.TimeAxisLabelForm(), TimeLabelForm::MinutesSeconds);
    const QwtScaleDraw* labels = chart.axisScaleDraw(QwtPlot::xBottom);
    EXPECT_EQ(labels->label(61 / Day).text(), "01:01");
    // The label keeps counting minutes past sixty until an hour is reached: 3600 seconds prints as
    // hours, and 61 seconds as minutes and seconds.
    EXPECT_EQ(labels->label(3600 / Day).text(), "1:00:00") << "an hour does not start again from 00:00";
    EXPECT_EQ(chart.axisScaleDiv(QwtPlot::xBottom).upperBound(), 361 / Day);
    EXPECT_EQ(chart.axisScaleDiv(QwtPlot::yLeft).upperBound(), 400);
}

TEST_F(Form1ChartTest, AFirstStartShowsSixMinutesOneSecondAndFourHundredDegrees) {
    auto form = Start();
    ChartView& chart = *Find<ChartView>(*form, "iPlot1");
    EXPECT_EQ(chart.XAxis().Minimum, 0);
    EXPECT_EQ(chart.XAxis().Span, 361 / Day);
    EXPECT_EQ(chart.YAxis().Span, 400);
    EXPECT_EQ(chart.LineWidth(), 2);
    EXPECT_FALSE(chart.AreMarkersVisible(0)) << "chkMarker is checked, but its handler never ran";
    EXPECT_FALSE(chart.Cursor().IsVisible());
    EXPECT_TRUE(chart.IsChannelVisible(0));
    EXPECT_TRUE(chart.IsChannelVisible(1));
}

TEST_F(Form1ChartTest, TheSpinEditorsSetTheAxesAndTheLineWidth) {
    auto form = Start();
    ChartView& chart = *Find<ChartView>(*form, "iPlot1");
    const struct {
        int minutes;
        double spanSeconds;
        // A span below one minute is drawn as one minute (a negative one once reversed the axis).
    } spans[] = {{1, 61}, {60, 3601}, {6, 361}, {0, 61}, {-1, 61}};
    for (const auto& c : spans) {
        Find<SpinEdit>(*form, "NumXMax")->SetValueAsInt(c.minutes);
        EXPECT_EQ(chart.XAxis().Minimum, 0);
        EXPECT_EQ(chart.XAxis().Span, c.spanSeconds / Day) << c.minutes << " minutes";
    }

    // A change during a recording snaps the window back to start at 0.
    Find<SpinEdit>(*form, "NumXMax")->SetValueAsInt(1);
    // One hundred seconds of points in a 61-second window push the window forward, so its minimum
    // leaves 0 before the change below.
    for (int second = 1; second <= 100; ++second)
        Chart(*form).AddPoint(0, second / Day, 25);
    EXPECT_GT(chart.XAxis().Minimum, 0);
    Find<SpinEdit>(*form, "NumXMax")->SetValueAsInt(2);
    EXPECT_EQ(chart.XAxis().Minimum, 0);
    // Two minutes gives 2 × 60 + 1 = 121 seconds.
    EXPECT_EQ(chart.XAxis().Span, 121 / Day);

    Find<SpinEdit>(*form, "NumYMin")->SetValueAsInt(30);
    EXPECT_EQ(chart.YAxis().Minimum, 30);
    Find<SpinEdit>(*form, "NumYMax")->SetValueAsInt(200);
    // The NumYMax value becomes the span rather than the top of the axis: with minimum 30 and span
    // 200 the axis reaches 230.
    EXPECT_EQ(chart.YAxis().Span, 200);
    EXPECT_EQ(chart.YAxis().Minimum, 30) << "the temperature span leaves the minimum";

    for (int width : {3, 1, 7}) {
        Find<SpinEdit>(*form, "NumLineWidth")->SetValueAsInt(width);
        EXPECT_EQ(chart.LineWidth(), width);
        EXPECT_EQ(chart.Curve(0).pen().width(), width);
        EXPECT_EQ(chart.Curve(1).pen().width(), width) << "both lines, never one";
    }
}

TEST_F(Form1ChartTest, TheCheckBoxesShowAndHideLinesMarkersAndCursor) {
    auto form = Start();
    ChartView& chart = *Find<ChartView>(*form, "iPlot1");
    // Each box drives one channel only; clearing chkTrack leaves channel 1 shown.
    Find<QCheckBox>(*form, "chkTrack")->setChecked(false);
    EXPECT_FALSE(chart.IsChannelVisible(0));
    EXPECT_TRUE(chart.IsChannelVisible(1));
    Find<QCheckBox>(*form, "chkTrack2")->setChecked(false);
    EXPECT_FALSE(chart.IsChannelVisible(1));
    Find<QCheckBox>(*form, "chkTrack")->setChecked(true);
    EXPECT_TRUE(chart.IsChannelVisible(0));

    // Clearing and then setting the box runs its handler, which the checked starting state never
    // did; markers then show on channel 0 only.
    Find<QCheckBox>(*form, "chkMarker")->setChecked(false);
    EXPECT_FALSE(chart.AreMarkersVisible(0));
    Find<QCheckBox>(*form, "chkMarker")->setChecked(true);
    EXPECT_TRUE(chart.AreMarkersVisible(0));
    EXPECT_FALSE(chart.AreMarkersVisible(1));

    // click toggles the box from its unchecked start, so two clicks show the cursor and hide it
    // again.
    Find<QCheckBox>(*form, "chkCour")->click();
    EXPECT_TRUE(chart.Cursor().IsVisible());
    Find<QCheckBox>(*form, "chkCour")->click();
    EXPECT_FALSE(chart.Cursor().IsVisible());
}

TEST_F(Form1ChartTest, SaveWritesTheCurvesToTheChosenFileWithTheDefaultExtension) {
    auto form = Start();
    Record(*form);
    {
        ModalScript script({ChooseFile(folder.Path(), QStringLiteral("recording"), true)});
        Find<QPushButton>(*form, "btnSaveFile")->click();
    }
    // Tab-separated columns with CRLF line ends; X is written in days to 15 significant digits and
    // a null point as Null.
    EXPECT_EQ(folder.Read("recording.Ps"), "Line1(X)\tLine1(Y)\tLine2(X)\tLine2(Y)\r\n"
                                           "1.15740740740741E-5\t25\t1.15740740740741E-5\t31\r\n"
                                           "2.31481481481481E-5\t26\t2.31481481481481E-5\t32\r\n"
                                           "3.47222222222222E-5\t27\t3.47222222222222E-5\tNull\r\n");
    {
        ModalScript script({Cancel()});
        Find<QPushButton>(*form, "btnSaveFile")->click();
    }
    // A cancelled dialog writes nothing; the name checked is the one a second appended extension
    // would give.
    EXPECT_FALSE(folder.Exists("recording.Ps.Ps"));
}

TEST_F(Form1ChartTest, SaveAddsTheExtensionAfterAFolderWithADot) {
    auto form = Start();
    Record(*form);
    // A folder whose name holds a dot: the extension has to be added to the file name, not skipped
    // because the path already holds a dot.
    ASSERT_TRUE(QDir(QString::fromStdString(folder.Path())).mkdir(QStringLiteral("runs.2026")));
    {
        ModalScript script({ChooseFile(folder.Path(), QStringLiteral("runs.2026/saved"), true)});
        Find<QPushButton>(*form, "btnSaveFile")->click();
    }
    EXPECT_EQ(folder.Read("runs.2026/saved.Ps").substr(0, 8), "Line1(X)");
    // Only the name with the added extension is written, never the bare name that was typed.
    EXPECT_FALSE(folder.Exists("runs.2026/saved"));

    // The name with its extension is what the replace question is about.
    QString question;
    {
        // The second save meets the file written above. After No the file dialog opens again,
        // which is why a Cancel step follows the answer.
        ModalScript script({ChooseFile(folder.Path(), QStringLiteral("runs.2026/saved"), true),
                            AnswerBox(question, QMessageBox::No), Cancel()});
        Find<QPushButton>(*form, "btnSaveFile")->click();
    }
    EXPECT_TRUE(question.contains("saved.Ps")) << question.toStdString();
}

TEST_F(Form1ChartTest, SaveAsksBeforeReplacingAFile) {
    auto form = Start();
    Record(*form);
    // A file whose content is not a curve file, so a later read shows whether it was replaced.
    folder.Write("old.Ps", "kept");
    QString question;
    {
        ModalScript script({ChooseFile(folder.Path(), QStringLiteral("old.Ps"), true),
                            AnswerBox(question, QMessageBox::No), Cancel()});
        Find<QPushButton>(*form, "btnSaveFile")->click();
    }
    EXPECT_TRUE(question.contains("old.Ps")) << question.toStdString();
    EXPECT_EQ(folder.Read("old.Ps"), "kept");
    {
        ModalScript script({ChooseFile(folder.Path(), QStringLiteral("old.Ps"), true),
                            AnswerBox(question, QMessageBox::Yes)});
        Find<QPushButton>(*form, "btnSaveFile")->click();
    }
    EXPECT_EQ(folder.Read("old.Ps").substr(0, 8), "Line1(X)");
}

TEST_F(Form1ChartTest, OpenReplacesTheCurvesWithTheFilesAndCancelKeepsThem) {
    auto form = Start();
    Record(*form);
    // The header gives a single shared X column followed by one Y column per line, and a lowercase
    // null is read as a null point.
    folder.Write("shared.Ps", "(X)\tLine1(Y)\tLine2(Y)\r\n"
                              "0.000115740740740741\t30\t29\r\n"
                              "0.000231481481481481\tnull\t31\r\n");
    {
        ModalScript script({Cancel()});
        Find<QPushButton>(*form, "btnOpenFile")->click();
    }
    // The three recorded points of channel 0 are still there after the cancel.
    EXPECT_EQ(Chart(*form).PointCount(0), 3) << "a cancelled Open leaves the chart";

    {
        ModalScript script({ChooseFile(folder.Path(), QStringLiteral("shared.Ps"), false)});
        Find<QPushButton>(*form, "btnOpenFile")->click();
    }
    const ChartData& chart = Chart(*form);
    ASSERT_EQ(chart.PointCount(0), 2);
    ASSERT_EQ(chart.PointCount(1), 2);
    // 0.000115740740740741 days is 10 seconds; both lines take their X from the shared column.
    EXPECT_EQ(chart.PointX(0, 0), 0.000115740740740741);
    EXPECT_EQ(chart.PointY(0, 0), 30);
    EXPECT_TRUE(chart.IsNullPoint(0, 1));
    EXPECT_EQ(chart.PointY(1, 1), 31);
}

TEST_F(Form1ChartTest, AFileThatFailsToLoadIsReportedAndKeepsWhatWasRead) {
    auto form = Start();
    Record(*form);
    // The second data row has a space before Null; the rows read before it stay loaded.
    folder.Write("bad.Ps", "Line1(X)\tLine1(Y)\tLine2(X)\tLine2(Y)\r\n"
                           "0.0001\t30\t0.0001\t29\r\n"
                           "0.0002\t Null\t0.0002\t31\r\n");
    QString error;
    {
        ModalScript script(
            {ChooseFile(folder.Path(), QStringLiteral("bad.Ps"), false), AnswerBox(error, QMessageBox::Ok)});
        Find<QPushButton>(*form, "btnOpenFile")->click();
    }
    EXPECT_EQ(error, QString::fromStdString("Error Loading Data - " + folder.File("bad.Ps") +
                                            ", line 3: ' Null' is not a valid floating point value"));
    // The three recorded points are gone: each line keeps only the one row read before the error.
    EXPECT_EQ(Chart(*form).PointCount(0), 1);
    EXPECT_EQ(Chart(*form).PointCount(1), 1);
    EXPECT_EQ(Chart(*form).PointY(0, 0), 30);
}

TEST_F(Form1ChartTest, SaveAndOpenNameTheFileShownInTheStatusLineAndTheCaption) {
    auto form = Start();
    const QString caption = QStringLiteral("温度曲线记录系统");
    // Nothing is loaded or saved yet, so the status line shows no file name.
    EXPECT_EQ(Find<StatusLine>(*form, "stbStatus")->CurveFile->text(), "");
    Record(*form);
    {
        ModalScript script({ChooseFile(folder.Path(), QStringLiteral("first"), true)});
        Find<QPushButton>(*form, "btnSaveFile")->click();
    }
    // The status line shows the file name with its added extension and without its folder; the
    // caption gets the same name after a separator.
    EXPECT_EQ(Find<StatusLine>(*form, "stbStatus")->CurveFile->text(), "first.Ps");
    EXPECT_EQ(form->windowTitle(), caption + " - first.Ps");

    folder.Write("other.Ps", "Line1(X)\tLine1(Y)\tLine2(X)\tLine2(Y)\r\n0.0001\t30\t0.0001\t29\r\n");
    {
        ModalScript script({ChooseFile(folder.Path(), QStringLiteral("other.Ps"), false)});
        Find<QPushButton>(*form, "btnOpenFile")->click();
    }
    EXPECT_EQ(Find<StatusLine>(*form, "stbStatus")->CurveFile->text(), "other.Ps");
    EXPECT_EQ(form->windowTitle(), caption + " - other.Ps");
}

TEST_F(Form1ChartTest, OpenOffersTheRunArchiveInItsSideBar) {
    auto form = Start();
    const QString runs = QString::fromStdString(folder.File("runs"));
    ASSERT_TRUE(QDir().mkpath(runs));
    // Opening twice checks that the run archive appears in the side bar exactly once and is not
    // added again on each open.
    for (int open = 1; open <= 2; ++open) {
        SCOPED_TRACE(open);
        QList<QUrl> places;
        {
            ModalScript script({[&](QWidget* modal) {
                places = static_cast<QFileDialog*>(modal)->sidebarUrls();
                static_cast<QDialog*>(modal)->reject();
            }});
            Find<QPushButton>(*form, "btnOpenFile")->click();
        }
        EXPECT_EQ(places.count(QUrl::fromLocalFile(runs)), 1);
    }
}

TEST_F(Form1ChartTest, PrintShowsTheDialogInLandscapeAndACancelPrintsNothing) {
    auto form = Start();
    Record(*form);
    QPrinter& printer = Find<ChartView>(*form, "iPlot1")->Printer();
    // PDF output to a file in the temporary folder, so an accepted print leaves a file that can be
    // checked and a cancelled one leaves none.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string pdf = folder.File("printed.pdf");
    printer.setOutputFileName(QString::fromStdString(pdf));

    // Run before the dialog is answered: the orientation and the document name are already set on
    // the printer when the dialog shows.
    const auto checkPrinter = [](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        EXPECT_EQ(dialog->printer()->pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_EQ(dialog->printer()->docName(), "Velmora Profiles");
    };
    {
        ModalScript script({[&](QWidget* modal) {
            checkPrinter(modal);
            static_cast<QDialog*>(modal)->reject();
        }});
        Find<QPushButton>(*form, "btnPrint")->click();
    }
    EXPECT_FALSE(folder.Exists("printed.pdf"));

    {
        ModalScript script({[&](QWidget* modal) {
            checkPrinter(modal);
            static_cast<QDialog*>(modal)->accept();
        }});
        Find<QPushButton>(*form, "btnPrint")->click();
    }
    // The file begins with the PDF header, so the chart was printed to it.
    EXPECT_EQ(folder.Read("printed.pdf").substr(0, 5), "%PDF-");
}

// Print report prints the report's page on the chart's printer. A recording's run time is when Run
// was pressed, also once it is saved (not the file's time); a file opened gives its own.
TEST_F(Form1ChartTest, PrintReportPrintsTheReportWithTheRunsStart) {
    auto form = Start();
    QPrinter& printer = Find<ChartView>(*form, "iPlot1")->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder.File("printed.pdf")));
    // Answers the print dialog with accept or reject after checking its landscape orientation; the
    // printer set up above receives the page.
    const auto printReport = [&](bool accept) {
        ModalScript script({[accept](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            EXPECT_EQ(dialog->printer()->pageLayout().orientation(), QPageLayout::Landscape);
            accept ? dialog->accept() : dialog->reject();
        }});
        Find<QPushButton>(*form, "btnPrintReport")->click();
    };
    // Reads the time after Run in the printed report's text, matched to the second, and parses it
    // with the same format.
    const auto runTime = [&] {
        const QString text = PdfText(QString::fromStdString(folder.File("printed.pdf")));
        const QRegularExpressionMatch run =
            QRegularExpression(QStringLiteral("Run (\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)")).match(text);
        EXPECT_TRUE(run.hasMatch()) << text.toStdString();
        return QDateTime::fromString(run.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };

    // One second early, because the report keeps whole seconds: a run started at 12:00:00.700
    // prints 12:00:00, which would otherwise fall before the time taken.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
    {
        ModalBoxAnswer meterMessages(QMessageBox::Ok, ModalBoxAnswer::Expect::AnyNumber);
        // Two presses while the meter is absent; its messages are answered, and the wait must end
        // before the after time is taken.
        Find<QToolButton>(*form, "btnRun")->click();
        Find<QToolButton>(*form, "btnRun")->click();
        ASSERT_TRUE(WaitForMeter(*form));
    }
    const QDateTime after = QDateTime::currentDateTime();
    Record(*form);
    {
        ModalScript script({ChooseFile(folder.Path(), QStringLiteral("saved.Ps"), true)});
        Find<QPushButton>(*form, "btnSaveFile")->click();
    }
    // The saved file's time is set far from now, so a report that used the file's time would fail
    // the range check below.
    QFile saved(QString::fromStdString(folder.File("saved.Ps")));
    ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        saved.setFileTime(QDateTime(QDate(2024, 2, 29), QTime(8, 9, 10)), QFileDevice::FileModificationTime));
    saved.close();

    printReport(false);
    EXPECT_FALSE(folder.Exists("printed.pdf")) << "a cancel prints nothing";
    printReport(true);
    const QDateTime recorded = runTime();
    EXPECT_GE(recorded, before);
    EXPECT_LE(recorded, after);
    const QString text = PdfText(QString::fromStdString(folder.File("printed.pdf")));
    // The report names the saved file and carries the difference and the axis titles of the chart.
    for (const char* expected : {"File saved.Ps", "Peak difference", "Time (mm:ss)", "Temperature ("})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in\n" << text.toStdString();

    // An opened file gives the run time; the time expected below matches the one spelled out in
    // this file's name.
    folder.Write("2025-06-30_23-59-01.Ps", "Line1(X)\tLine1(Y)\r\n0.0001\t30\r\n0.0002\t31\r\n");
    {
        ModalScript script({ChooseFile(folder.Path(), QStringLiteral("2025-06-30_23-59-01.Ps"), false)});
        Find<QPushButton>(*form, "btnOpenFile")->click();
    }
    printReport(true);
    EXPECT_EQ(runTime(), QDateTime(QDate(2025, 6, 30), QTime(23, 59, 1)));
}

// One save through the export filter in the dialog's type box: the filter picked, the name typed,
// and the expected results.
struct SaveFormatCase {
    const char* filter;
    const char* typed;
    const char* suffix; // the default suffix that the filter sets
    const char* saved;  // the file written
    const char* start;  // how the written file begins
};

// Runs each SaveFormatCase in a fresh fixture with the port settings written.
class Form1SaveFormats : public Form1ChartTest, public testing::WithParamInterface<SaveFormatCase> {};

// Where the typed name has a known extension, that extension chooses the format and no suffix is
// added; otherwise the picked filter does.
TEST_P(Form1SaveFormats, TheFilterOrTheTypedExtensionDecidesTheFormat) {
    auto form = Start();
    Record(*form);
    QString suffix;
    {
        ModalScript script(
            {ChooseFilterAndFile(QString::fromUtf8(GetParam().filter), GetParam().typed, suffix)});
        Find<QPushButton>(*form, "btnSaveFile")->click();
    }
    EXPECT_EQ(suffix, GetParam().suffix);
    ASSERT_TRUE(folder.Exists(GetParam().saved));
    const std::string bytes = folder.Read(GetParam().saved);
    EXPECT_EQ(bytes.substr(0, std::strlen(GetParam().start)), GetParam().start);
    // The pattern matches names with a dot: the settings file and the one written; a name with a
    // second extension added would make three.
    EXPECT_EQ(
        QDir(QString::fromStdString(folder.Path())).entryList({QStringLiteral("*.*")}, QDir::Files).size(), 2)
        << "the settings file and the saved one";
}

// The CSV gives time in whole seconds (X × 86400) with a UTF-8 byte order mark first and an empty
// cell for the null point; typed.SVG shows that the extension is matched without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Filters, Form1SaveFormats,
    testing::Values(
        SaveFormatCase{"CSV (*.csv)", "run", "csv", "run.csv",
                       "\xEF\xBB\xBFTime (s),Line1 (℃),Line2 (℃)\r\n1,25,31\r\n2,26,32\r\n3,27,\r\n"},
        SaveFormatCase{"PNG image (*.png)", "run", "png", "run.png", "\x89PNG"},
        SaveFormatCase{"SVG image (*.svg)", "run", "svg", "run.svg", "<?xml"},
        SaveFormatCase{"PDF report (*.pdf)", "run", "pdf", "run.pdf", "%PDF"},
        SaveFormatCase{"曲线文件 (*.Ps)", "typed.csv", "Ps", "typed.csv", "\xEF\xBB\xBFTime (s)"},
        SaveFormatCase{"PNG image (*.png)", "typed.Ps", "png", "typed.Ps", "Line1(X)\tLine1(Y)"},
        SaveFormatCase{"CSV (*.csv)", "typed.SVG", "csv", "typed.SVG", "<?xml"}));

TEST_F(Form1ChartTest, ThePngIsTheChartAsShownAtTwiceItsSize) {
    auto form = Start();
    Record(*form);
    QString suffix;
    {
        ModalScript script(
            {ChooseFilterAndFile(QStringLiteral("PNG image (*.png)"), QStringLiteral("run"), suffix)});
        Find<QPushButton>(*form, "btnSaveFile")->click();
    }
    // The export renders at twice the widget's size in each direction.
    EXPECT_EQ(QImage(QString::fromStdString(folder.File("run.png")), "PNG").size(),
              Find<ChartView>(*form, "iPlot1")->size() * 2);
}

TEST_F(Form1ChartTest, TheReportNamesTheCurveFileShownAndTheProfileRow) {
    auto form = Start();
    GridModel& grid = Find<GridView>(*form, "Grid")->Model();
    // The profile name sits in row 0 and a value in row 1 of column 1; the report prints the name
    // and the value with two decimals.
    grid.SetCell(0, 1, CellValue::FromText("Lead-free 217"));
    grid.SetCellFromText(1, 1, "1.5");
    grid.SetCurrentCell(1, 1);
    folder.Write("opened.Ps", "Line1(X)\tLine1(Y)\tLine2(X)\tLine2(Y)\r\n0.0001\t30\t0.0001\t29\r\n");
    {
        ModalScript script({ChooseFile(folder.Path(), QStringLiteral("opened.Ps"), false)});
        Find<QPushButton>(*form, "btnOpenFile")->click();
    }
    QString suffix;
    {
        ModalScript script(
            {ChooseFilterAndFile(QStringLiteral("PDF report (*.pdf)"), QStringLiteral("report"), suffix)});
        Find<QPushButton>(*form, "btnSaveFile")->click();
    }
    const QString text = PdfText(QString::fromStdString(folder.File("report.pdf")));
    EXPECT_TRUE(text.contains("File opened.Ps")) << text.toStdString();
    EXPECT_TRUE(text.contains("Profile Lead-free 217")) << text.toStdString();
    EXPECT_TRUE(text.contains("1.50")) << text.toStdString();

    // A new recording has no file yet (the meter is not there: its messages are answered).
    {
        ModalBoxAnswer meterMessages(QMessageBox::Ok, ModalBoxAnswer::Expect::AnyNumber);
        Find<QToolButton>(*form, "btnRun")->click();
        Find<QToolButton>(*form, "btnRun")->click();
        ASSERT_TRUE(WaitForMeter(*form));
    }
    {
        // report.pdf exists from the save above, so the replace question comes up and is answered
        // Yes; its text lands in suffix, which is not read again.
        ModalScript script(
            {ChooseFilterAndFile(QStringLiteral("PDF report (*.pdf)"), QStringLiteral("report"), suffix),
             AnswerBox(suffix, QMessageBox::Yes)});
        Find<QPushButton>(*form, "btnSaveFile")->click();
    }
    // After a new recording the report names no file, even though a file had been opened before.
    EXPECT_TRUE(PdfText(QString::fromStdString(folder.File("report.pdf"))).contains("File (not saved)"));
}

// The norm chosen on the Analysis page goes into the report beside the analysis: its name, limits and
// verdict.
TEST_F(Form1ChartTest, TheReportCarriesTheNormAndItsVerdict) {
    // The norm file is written before Start, and the lookup below expects it among the chooser's
    // entries.
    QDir(QString::fromStdString(folder.Path())).mkpath(QStringLiteral("norms"));
    folder.Write("norms/warm.ini", "[Norm]\nName=Warm\nPeakMin=20\nPeakMax=30\n");
    auto form = Start();
    Record(*form);
    QComboBox& chooser = *Find<QComboBox>(*form, "cmbNorm");
    // If the entry is missing, findText gives -1, which clears the chooser, and the checks on the
    // report fail.
    chooser.setCurrentIndex(chooser.findText(QStringLiteral("warm.ini")));
    QString suffix;
    {
        ModalScript script(
            {ChooseFilterAndFile(QStringLiteral("PDF report (*.pdf)"), QStringLiteral("report"), suffix)});
        Find<QPushButton>(*form, "btnSaveFile")->click();
    }
    // Line1 peaks at 27 (40 % from the middle of 20..30), Line2 at 32: a fail at 140 %.
    const QString text = PdfText(QString::fromStdString(folder.File("report.pdf")));
    // The window index is the distance from the middle over half the range: (27 − 25) / 5 = 40 %
    // and (32 − 25) / 5 = 140 %, and one failing line fails the norm.
    for (const char* expected : {"Norm Warm: FAIL — window index 140 %", "20 to 30",
                                 "pass, window index 40 %", "fail, window index 140 %"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

} // namespace
