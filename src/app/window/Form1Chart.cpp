#include "app/window/Form1.h"

#include "app/meter/MeterLink.h"
#include "app/window/OptionsPage.h"
#include "app/window/ProfilePage.h"

#include "app/chart/ChartCursor.h"
#include "app/chart/ChartPictures.h"
#include "app/chart/ChartPrinter.h"
#include "app/chart/ChartView.h"
#include "app/window/DefaultSuffixFileDialog.h"
#include "app/grid/GridView.h"
#include "app/chart/RunReportPdf.h"
#include "app/window/SpinEdit.h"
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

SaveFormat FormatOfFilter(const QString& filter) {
    for (const SaveFormatChoice& choice : SaveFormatChoices())
        if (QString::fromStdString(choice.Filter) == filter)
            return choice.Format;
    return SaveFormat::CurveFile;
}

std::string PathOf(const QFileDialog& dialog) {
    return dialog.selectedFiles().value(0).toUtf8().toStdString();
}

// Adds the folder to the side bar of a file dialog, once, when it exists.
void OfferFolder(QFileDialog& dialog, const std::string& folder) {
    const QString path = QString::fromStdString(folder);
    const QUrl place = QUrl::fromLocalFile(path);
    QList<QUrl> places = dialog.sidebarUrls();
    if (!QFileInfo(path).isDir() || places.contains(place))
        return;
    places.append(place);
    dialog.setSidebarUrls(places);
}

} // namespace

void TForm1::NumXMaxChange() {
    // In double: a value from the settings file may be far outside the editor's limits. A
    // span below one minute (even a negative one) is drawn as one; the editor keeps its value.
    const double minutes = std::max(ts1->NumXMax->ValueAsInt(), 1);
    iPlot1->SetXAxis(0, (minutes * 60.0 + 1) / SecondsPerDay);
}

void TForm1::NumYMinChange() {
    iPlot1->SetYMinimum(ts1->NumYMin->ValueAsInt());
}

void TForm1::NumYMaxChange() {
    iPlot1->SetYSpan(ts1->NumYMax->ValueAsInt());
}

void TForm1::NumLineWidthChange() {
    iPlot1->SetLineWidth(static_cast<int>(std::trunc(ts1->NumLineWidth->Value())));
}

void TForm1::chkMarkerClick() {
    iPlot1->SetMarkersVisible(0, ts1->chkMarker->isChecked());
}

void TForm1::chkTrackClick() {
    iPlot1->SetChannelVisible(0, ts1->chkTrack->isChecked());
}

void TForm1::chkTrack2Click() {
    iPlot1->SetChannelVisible(1, ts1->chkTrack2->isChecked());
}

void TForm1::chkCourClick() {
    iPlot1->Cursor().SetVisible(ts1->chkCour->isChecked());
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
    dialog.selectNameFilter(CurveFileFilter);
    dialog.setDefaultSuffix(QStringLiteral("Ps"));
    dialog.setDirectory(QString::fromStdString(Files.ExecutableFolder));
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
    switch (FormatForPath(path, chosen)) {
    case SaveFormat::CurveFile:
        SaveCurveFile(iPlot1->Data(), path);
        curveFileShown = path;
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
                         RunReportOf(curveFileShown, CurrentAnalysis(), &ts2->Grid->Model(), ts2->Grid->Model().Row()),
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

// The file replaces the chart once the answers still due (a tick of a tail) have been applied.
void TForm1::btnOpenFileClick() {
    const std::optional<std::string> path = ChooseCurveFileToOpen();
    if (!path)
        return;
    meter->WhenIdle([this, path = *path] { OpenCurveFileInChart(path); });
}

void TForm1::OpenCurveFileInChart(const std::string& path) {
    // A file's points must never be mixed with the points of a tail still recording; the run on
    // screen ends, and its archive file with it.
    tmrData->stop();
    meter->EndRun();
    // A temperature axis that extreme values have pushed beyond drawing starts again from
    // the editors' span, so that the next file is seen.
    ChartData& chart = iPlot1->Data();
    std::optional<AxisWindow> restartYAxis;
    if (!IsDrawable(chart.YAxis()))
        restartYAxis = AxisWindow{static_cast<double>(ts1->NumYMin->ValueAsInt()),
                                  static_cast<double>(ts1->NumYMax->ValueAsInt())};
    const std::exception_ptr failedPartWay = OpenCurveFile(chart, path, restartYAxis);
    curveFileShown = path;
    UpdateStatus();
    if (failedPartWay)
        std::rethrow_exception(failedPartWay);
}
