/*
 * Connects the chart's option editors and check boxes to the chart view, and saves, prints and
 * opens curves through two file dialogs built on first use. Each option handler reads its control
 * and passes the value to iPlot1. The X span is converted from minutes to days, because the
 * chart's X axis counts days. Saving takes its format from the dialog's filter or the typed path.
 * Opening first stops tmrData and ends the archive's current run on the meter's thread, then loads
 * the file into the chart's data.
 */
#include "app/Form1.h"

#include "app/ChartCursor.h"
#include "app/ChartPictures.h"
#include "app/ChartPrinter.h"
#include "app/ChartView.h"
#include "app/DefaultSuffixFileDialog.h"
#include "app/GridView.h"
#include "app/RunReportPdf.h"
#include "app/SpinEdit.h"
#include "curves/CsvExport.h"
#include "curves/CurveFile.h"
#include "curves/CurveFileOpen.h"
#include "curves/SaveFormat.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace {

constexpr double SecondsPerDay = 86400;
const QString CurveFileFilter = QStringLiteral("曲线文件 (*.Ps)");

// Turns a filter text back into its format. A filter that matches no choice falls back to the
// curve file format.
SaveFormat FormatOfFilter(const QString& filter) {
    for (const SaveFormatChoice& choice : SaveFormatChoices())
        if (QString::fromStdString(choice.Filter) == filter)
            return choice.Format;
    return SaveFormat::CurveFile;
}

// Returns the first selected file, or an empty path when the dialog holds none, since value(0) on
// an empty list gives an empty string.
std::string PathOf(const QFileDialog& dialog) {
    return dialog.selectedFiles().value(0).toUtf8().toStdString();
}

// Adds the folder to the side bar of a file dialog, once, when it exists.
void OfferFolder(QFileDialog& dialog, const std::string& folder) {
    const QString path = QString::fromStdString(folder);
    const QUrl place = QUrl::fromLocalFile(path);
    QList<QUrl> places = dialog.sidebarUrls();
    // The dialog is reused for every open, so a folder already in the side bar is not added again.
    // A folder that does not exist is not offered.
    if (!QFileInfo(path).isDir() || places.contains(place))
        return;
    places.append(place);
    dialog.setSidebarUrls(places);
}

} // namespace

void TForm1::SetUpChartAxes() {
    iPlot1->SetStartUpAxes();
}

void TForm1::NumXMaxChange() {
    // In double: a value from the settings file may be far outside the editor's limits. A
    // span below one minute (even a negative one) is drawn as one; the editor keeps its value.
    const double minutes = std::max(NumXMax->ValueAsInt(), 1);
    // With NumXMax at 6, the span is (360 + 1) / 86400 days, that is 361 s, the same span the
    // start-up axes use.
    iPlot1->SetXAxis(0, (minutes * 60.0 + 1) / SecondsPerDay);
}

void TForm1::NumYMinChange() {
    iPlot1->SetYMinimum(NumYMin->ValueAsInt());
}

void TForm1::NumYMaxChange() {
    iPlot1->SetYSpan(NumYMax->ValueAsInt());
}

void TForm1::NumLineWidthChange() {
    // The width is truncated toward zero, so 2.9 gives a width of 2.
    iPlot1->SetLineWidth(static_cast<int>(std::trunc(NumLineWidth->Value())));
}

void TForm1::chkMarkerClick() {
    iPlot1->SetMarkersVisible(0, chkMarker->isChecked());
}

void TForm1::chkTrackClick() {
    iPlot1->SetChannelVisible(0, chkTrack->isChecked());
}

void TForm1::chkTrack2Click() {
    iPlot1->SetChannelVisible(1, chkTrack2->isChecked());
}

void TForm1::chkCourClick() {
    iPlot1->Cursor().SetVisible(chkCour->isChecked());
}

void TForm1::btnPrintClick() {
    PrintChart(*iPlot1, this);
}

QFileDialog& TForm1::OpenFileDialog() {
    if (dlgOpenFile == nullptr) {
        dlgOpenFile = new QFileDialog(this);
        dlgOpenFile->setObjectName(QStringLiteral("dlgOpenFile"));
        dlgOpenFile->setOption(QFileDialog::DontUseNativeDialog);
        dlgOpenFile->setAcceptMode(QFileDialog::AcceptOpen);
    }
    return *dlgOpenFile;
}

QFileDialog& TForm1::SaveFileDialog() {
    if (dlgSaveFile == nullptr) {
        dlgSaveFile = new DefaultSuffixFileDialog(this);
        dlgSaveFile->setObjectName(QStringLiteral("dlgSaveFile"));
        // The overwrite confirmation option is turned off, so the dialog asks before replacing an
        // existing file.
        dlgSaveFile->setOption(QFileDialog::DontConfirmOverwrite, false);
    }
    return *dlgSaveFile;
}

void TForm1::btnSaveFileClick() {
    QFileDialog& dialog = SaveFileDialog();
    QStringList filters;
    for (const SaveFormatChoice& choice : SaveFormatChoices())
        filters << QString::fromStdString(choice.Filter);
    dialog.setNameFilters(filters);
    // The curve file filter is preselected on every save, whatever filter was chosen last time.
    dialog.selectNameFilter(CurveFileFilter);
    dialog.setDefaultSuffix(QStringLiteral("Ps"));
    dialog.setDirectory(QString::fromStdString(Files.ExecutableFolder));
    // Choosing another filter changes the suffix added to a name typed without one. The connection
    // is dropped after exec, so repeated saves never stack handlers on the reused dialog.
    const QMetaObject::Connection suffixFollowsFilter =
        connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
            dialog.setDefaultSuffix(QString::fromStdString(ChoiceOf(FormatOfFilter(filter)).Suffix));
        });
    const int answer = dialog.exec();
    disconnect(suffixFollowsFilter);
    if (answer != QDialog::Accepted)
        return;

    const SaveFormat chosen = FormatOfFilter(dialog.selectedNameFilter());
    const std::string path = PathOf(dialog);
    // The typed extension can override the chosen filter: FormatForPath decides from the path and
    // the chosen format together.
    switch (FormatForPath(path, chosen)) {
    case SaveFormat::CurveFile:
        SaveCurveFile(iPlot1->Data(), path);
        // Only a curve file becomes the file shown. CSV, picture and PDF saves leave
        // CurveFileShown unchanged, and the PDF report names that file.
        CurveFileShown = path;
        break;
    case SaveFormat::Csv:
        SaveCsvFile(iPlot1->Data(), path);
        break;
    case SaveFormat::Png:
        SaveChartPng(*iPlot1, path);
        break;
    case SaveFormat::Svg:
        SaveChartSvg(*iPlot1, path);
        break;
    case SaveFormat::PdfReport:
        SaveRunReportPdf(*iPlot1,
                         RunReportOf(CurveFileShown, CurrentAnalysis(), &Grid->Model(), Grid->Model().Row()),
                         path);
        break;
    }
}

std::optional<std::string> TForm1::ChooseCurveFileToOpen() {
    QFileDialog& dialog = OpenFileDialog();
    dialog.setNameFilter(CurveFileFilter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(QString::fromStdString(Files.ExecutableFolder));
    OfferFolder(dialog, Files.RunArchiveFolder);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return PathOf(dialog);
}

void TForm1::btnOpenFileClick() {
    const std::optional<std::string> path = ChooseCurveFileToOpen();
    if (!path)
        return;
    // A file's points must never be mixed with the points of a tail still recording.
    tmrData->stop();
    // A temperature axis that extreme values have pushed beyond drawing starts again from
    // the editors' span, so that the next file is seen.
    ChartData& chart = iPlot1->Data();
    // The opened file replaces the run on screen, whose archive file ends with what it held.
    const std::optional<std::string> runEnded =
        OnArchive([&chart](RunArchiver& archiver) { return archiver.EndRun(chart); });
    std::optional<AxisWindow> restartYAxis;
    if (!IsDrawable(chart.YAxis()))
        restartYAxis = AxisWindow{static_cast<double>(NumYMin->ValueAsInt()),
                                  static_cast<double>(NumYMax->ValueAsInt())};
    // OpenCurveFile returns a failure instead of throwing it. The path therefore becomes the file
    // shown even when only part of the file loaded, and the failure is raised after that.
    const std::exception_ptr failedPartWay = OpenCurveFile(chart, *path, restartYAxis);
    CurveFileShown = *path;
    if (failedPartWay)
        std::rethrow_exception(failedPartWay);
    // This line is reached only after a complete open. An archive failure from ending the run is
    // shown only then.
    ReportArchiveFailure(runEnded);
}
