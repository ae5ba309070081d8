#include "app/Form1.h"

#include "app/ChartCursor.h"
#include "app/ChartPictures.h"
#include "app/ChartPrinter.h"
#include "app/ChartView.h"
#include "app/GridView.h"
#include "app/RunReportPdf.h"
#include "app/SpinEdit.h"
#include "curves/CsvExport.h"
#include "curves/CurveFile.h"
#include "curves/SaveFormat.h"

#include <QCheckBox>
#include <QFileDialog>

#include <cmath>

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

} // namespace

void TForm1::SetUpChartAxes() {
    iPlot1->SetStartUpAxes();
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
    QStringList filters;
    for (const SaveFormatChoice& choice : SaveFormatChoices())
        filters << QString::fromStdString(choice.Filter);
    dlgSaveFile->setNameFilters(filters);
    dlgSaveFile->selectNameFilter(CurveFileFilter);
    dlgSaveFile->setDefaultSuffix(QStringLiteral("Ps"));
    dlgSaveFile->setDirectory(QString::fromStdString(Files.ExecutableFolder));
    const QMetaObject::Connection suffixFollowsFilter =
        connect(dlgSaveFile, &QFileDialog::filterSelected, dlgSaveFile, [this](const QString& filter) {
            dlgSaveFile->setDefaultSuffix(QString::fromStdString(ChoiceOf(FormatOfFilter(filter)).Suffix));
        });
    const int answer = dlgSaveFile->exec();
    disconnect(suffixFollowsFilter);
    if (answer != QDialog::Accepted)
        return;

    const SaveFormat chosen = FormatOfFilter(dlgSaveFile->selectedNameFilter());
    const std::string path = PathOf(*dlgSaveFile);
    switch (FormatForPath(path, chosen)) {
    case SaveFormat::CurveFile:
        SaveCurveFile(iPlot1->Data(), path);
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
        SaveRunReportPdf(*iPlot1, RunReportOf(CurveFileShown, &Grid->Model(), Grid->Model().Row()), path);
        break;
    }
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
    CurveFileShown = PathOf(*dlgOpenFile);
    LoadCurveFile(chart, CurveFileShown);
}
