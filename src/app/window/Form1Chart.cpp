#include "app/window/Form1.h"

#include "app/meter/MeterLink.h"
#include "app/window/OptionsPage.h"
#include "app/window/ProfilePage.h"

#include "app/chart/ChartCursor.h"
#include "app/chart/ChartPictures.h"
#include "app/chart/ChartPrinter.h"
#include "app/chart/ChartView.h"
#include "app/chart/RunReportPdf.h"
#include "app/grid/GridView.h"
#include "app/window/AnalysisView.h"
#include "app/window/CurveFileDialogs.h"
#include "app/window/SpinEdit.h"
#include "curves/CsvExport.h"
#include "curves/CurveFile.h"
#include "curves/CurveFileOpen.h"
#include "profile/GridModel.h"
#include "report/NormReportTable.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace {

constexpr double SecondsPerDay = 86400;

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

void TForm1::btnPrintReportClick() {
    PrintRunReport(*iPlot1, CurrentRunReport(), this);
}

RunReport TForm1::CurrentRunReport() const {
    const GridModel& grid = ts2->Grid->Model();
    RunReport report = RunReportOf(curveFileShown, recordingStart, analysis->Current(), &grid, grid.Row());
    if (analysis->Judgement())
        AddNormTable(report, *analysis->Norm(), *analysis->Judgement());
    return report;
}

QFileDialog& TForm1::OpenFileDialog() {
    return dialogs->OpenDialog();
}

QFileDialog& TForm1::SaveFileDialog() {
    return dialogs->SaveDialog();
}

void TForm1::btnSaveFileClick() {
    const std::optional<SaveChoice> choice = dialogs->ChooseWhereToSave();
    if (!choice)
        return;
    const std::string& path = choice->Path;
    switch (choice->Format) {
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
        SaveRunReportPdf(*iPlot1, CurrentRunReport(), path);
        break;
    }
}

// The file replaces the chart once the answers still due (a tick of a tail) have been applied.
void TForm1::btnOpenFileClick() {
    const std::optional<std::string> path = dialogs->ChooseFileToOpen();
    if (!path)
        return;
    meter->WhenIdle([this, path = *path] { OpenCurveFileInChart(path); });
}

void TForm1::OpenCurveFileInChart(const std::string& path) {
    // A file's points must never be mixed with the points of a tail still recording; the run on
    // screen ends, and its archive file with it.
    tmrData->stop();
    meter->EndRun();
    // The verdict on the last run and its start are not the file's.
    runJudgement.reset();
    recordingStart.reset();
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
