#include "app/Form1.h"

#include "app/ChartCursor.h"
#include "app/ChartPrinter.h"
#include "app/ChartView.h"
#include "app/SpinEdit.h"
#include "curves/CurveFile.h"

#include <QCheckBox>
#include <QFileDialog>

#include <cmath>

namespace {

constexpr double SecondsPerDay = 86400;
const QString CurveFileFilter = QStringLiteral("曲线文件 (*.Ps)");

std::string PathOf(const QFileDialog& dialog) {
    return dialog.selectedFiles().value(0).toUtf8().toStdString();
}

} // namespace

void TForm1::SetUpChartAxes() {
    iPlot1->SetXAxis(0, 361 / SecondsPerDay);
    iPlot1->SetTimeLabelFormat(QStringLiteral("nn:ss"));
    iPlot1->SetYMinimum(0);
    iPlot1->SetYSpan(400);
}

void TForm1::NumXMaxChange() {
    // In double: a value from the settings file may be far outside the editor's limits.
    iPlot1->SetXAxis(0, (NumXMax->ValueAsInt() * 60.0 + 1) / SecondsPerDay);
}

void TForm1::NumYMinChange() {
    iPlot1->SetYMinimum(NumYMin->ValueAsInt());
}

void TForm1::NumYMaxChange() {
    iPlot1->SetYSpan(NumYMax->ValueAsInt());
}

void TForm1::NumLineWidthChange() {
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

void TForm1::btnSaveFileClick() {
    dlgSaveFile->setNameFilter(CurveFileFilter);
    dlgSaveFile->setDefaultSuffix(QStringLiteral("Ps"));
    dlgSaveFile->setDirectory(QString::fromStdString(Files.ExecutableFolder));
    if (dlgSaveFile->exec() != QDialog::Accepted)
        return;
    SaveCurveFile(iPlot1->Data(), PathOf(*dlgSaveFile));
}

void TForm1::btnOpenFileClick() {
    dlgOpenFile->setNameFilter(CurveFileFilter);
    dlgOpenFile->setFileMode(QFileDialog::ExistingFile);
    dlgOpenFile->setDirectory(QString::fromStdString(Files.ExecutableFolder));
    if (dlgOpenFile->exec() != QDialog::Accepted)
        return;
    ChartData& chart = iPlot1->Data();
    chart.ClearPoints(0);
    chart.ClearPoints(1);
    LoadCurveFile(chart, PathOf(*dlgOpenFile));
}
