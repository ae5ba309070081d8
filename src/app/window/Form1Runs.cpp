/*
 * Builds the runs tab with its RunsView and the chart's run overlays, and routes the view's
 * requests to the chart and the analysis. Opening and reporting a run wait for the meter to be
 * idle, as File/Open does, and most requests end with UpdateStatus. TakeRunInfo gathers what the
 * archive records about a run as it starts, taking the entry fields, the profile and norm from
 * normChoice, and the station from the settings file.
 */
#include "app/window/Form1.h"

#include "app/chart/ChartView.h"
#include "app/chart/RunOverlays.h"
#include "app/chart/RunReportPdf.h"
#include "app/meter/MeterLink.h"
#include "app/runs/RunInfoFields.h"
#include "app/runs/RunInfoSettings.h"
#include "app/runs/RunsPage.h"
#include "app/runs/RunsView.h"
#include "app/window/AnalysisView.h"
#include "app/window/ErrorBox.h"
#include "app/window/NormChoice.h"
#include "base/IniFile.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QTabWidget>
#ifdef THERMOGRAPH_PLANT_CATALOGUE
#include "app/catalogue/PlantCatalogue.h"
#endif

void TForm1::CreateRunsPage() {
    ts4 = new RunsPage;
    pgcSetting->addTab(ts4, iml1[1], QString());
    runsView = std::make_unique<RunsView>(*ts4, Files.RunArchiveFolder, Files.SettingsFile);
    // The lambda reads analysis each time it is called, so the view always gets the norm in force
    // at that moment.
    runsView->NormInForce = [this] { return analysis->Norm(); };
    overlays = std::make_unique<RunOverlays>(*iPlot1);
}

void TForm1::ConnectRunsHandlers() {
    // Converts the run's name, runs the member under RunGuarded, and updates the status line even
    // when the member failed.
    const auto withRun = [this](void (TForm1::*handler)(const std::string&)) {
        return [this, handler](const QString& run) {
            RunGuarded([&] { (this->*handler)(run.toStdString()); });
            UpdateStatus();
        };
    };
#ifdef THERMOGRAPH_PLANT_CATALOGUE
    connect(runsView.get(), &RunsView::RunCatalogued, this, [this](const QString& runFile) {
        // Without a catalogue, the notice is dropped.
        if (plantCatalogue)
            plantCatalogue->RunCatalogued(runFile);
    });
#endif
    // As File/Open does: once the answers still due have been applied.
    connect(runsView.get(), &RunsView::OpenRun, this, [this](const QString& run) {
        // The path is copied into the deferred call, so it does not depend on the signal's
        // argument once the meter is idle.
        meter->WhenIdle([this, path = run.toStdString()] {
            RunGuarded([&] { OpenCurveFileInChart(path); });
            UpdateStatus();
        });
    });
    connect(runsView.get(), &RunsView::UseAsReference, this,
            [this](const QString& run) { RunGuarded([&] { analysis->LoadReference(run.toStdString()); }); });
    connect(runsView.get(), &RunsView::ReportRun, this, withRun(&TForm1::ReportRun));
    connect(runsView.get(), &RunsView::OverlayRuns, this, [this](const QStringList& runs) {
        RunGuarded([&] {
            std::vector<std::string> paths;
            for (const QString& run : runs)
                paths.push_back(run.toStdString());
            // All selected runs are handed over together, in the order the view listed them.
            overlays->Show(paths);
        });
    });
}

void TForm1::TakeRunInfo() {
    const NextRunEntry entry = ts4->grpRunInfo->Entry();
    RunInfo info;
    info.Operator = entry.Operator;
    info.Board = entry.Board;
    info.Job = entry.Job;
    info.Note = entry.Note;
    info.Profile = normChoice->ProfileName();
    info.Norm = normChoice->NormInForce();
    // The settings file is read again at each run start, so a changed station name applies to the
    // next run.
    info.Station = StationName(IniFile(Files.SettingsFile));
    runsView->RunStarts(info, facts.Archive.LastRunShown);
}

void TForm1::ReportRun(const std::string& runFile) {
    meter->WhenIdle([this, runFile] {
        RunGuarded([&] {
            // The run is shown in the chart first, so that CurrentRunReport describes this run and
            // not the one shown before.
            OpenCurveFileInChart(runFile);
            const QFileInfo run(QString::fromStdString(runFile));
            // Suggests a name next to the run, with its extension replaced: for example,
            // "d/run.2.csv" becomes "d/run.2.pdf". An empty answer means the dialog was cancelled,
            // and nothing is saved.
            const QString path = QFileDialog::getSaveFileName(
                this, tr("Save the run's report"),
                run.dir().filePath(run.completeBaseName() + QStringLiteral(".pdf")), tr("PDF report (*.pdf)"),
                nullptr, QFileDialog::DontUseNativeDialog);
            if (!path.isEmpty())
                SaveRunReportPdf(*iPlot1, CurrentRunReport(), path.toStdString());
        });
        UpdateStatus();
    });
}
