#include "app/runs/RunsView.h"

#include "app/catalogue/CatalogueRefresh.h"
#include "app/catalogue/CatalogueWatch.h"
#include "app/catalogue/CatalogueWorker.h"
#include "app/catalogue/RunCatalogue.h"
#include "app/runs/RunInfoDialog.h"
#include "app/runs/RunInfoFields.h"
#include "app/runs/RunListSource.h"
#include "app/runs/RunTrendWindow.h"
#include "app/runs/RunsPage.h"
#include "app/runs/RunsTableModel.h"
#include "app/window/ErrorBox.h"
#include "base/IniFile.h"
#include "base/Utf8Path.h"
#include "catalogue/CatalogueFolders.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <filesystem>

namespace {

// "YYYY-MM-DD", or empty while the editor stands at its "any" value.
std::string DayOf(const QDateEdit& edit) {
    return edit.date() == edit.minimumDate() ? std::string()
                                             : edit.date().toString(Qt::ISODate).toStdString();
}

} // namespace

RunsView::RunsView(RunsPage& page, std::string runsFolder, std::string settingsFile)
    : page(page), runsFolder(std::move(runsFolder)), settingsFile(std::move(settingsFile)),
      model(new RunsTableModel(this)) {
    page.grdRuns->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    page.grdRuns->setModel(model);

    const auto guarded = [this](void (RunsView::*handler)()) {
        return [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); };
    };
    connect(page.edtRunSearch, &QLineEdit::textChanged, this, guarded(&RunsView::ApplyFilters));
    connect(page.dtpRunsFrom, &QDateEdit::dateChanged, this, guarded(&RunsView::ApplyFilters));
    connect(page.dtpRunsTo, &QDateEdit::dateChanged, this, guarded(&RunsView::ApplyFilters));
    connect(page.cmbRunsProfile, &QComboBox::currentTextChanged, this, guarded(&RunsView::ApplyFilters));
    connect(page.cmbRunsVerdict, qOverload<int>(&QComboBox::currentIndexChanged), this,
            guarded(&RunsView::ApplyFilters));
    connect(page.grdRuns, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (const auto entry = model->EntryAt(index.row()))
            emit OpenRun(QString::fromStdString(entry->Path));
    });
    const auto withCurrentRun = [this](void (RunsView::*signal)(const QString&)) {
        return [this, signal] {
            const QString run = CurrentRun();
            if (!run.isEmpty())
                emit(this->*signal)(run);
        };
    };
    connect(page.btnRunReference, &QPushButton::clicked, this, withCurrentRun(&RunsView::UseAsReference));
    connect(page.btnRunReport, &QPushButton::clicked, this, withCurrentRun(&RunsView::ReportRun));
    connect(page.btnRunOverlay, &QPushButton::clicked, this, [this] { emit OverlayRuns(SelectedRuns()); });
    connect(page.btnRunEdit, &QPushButton::clicked, this, guarded(&RunsView::EditSelectedInfo));
    connect(page.btnRunsFolder, &QPushButton::clicked, this, guarded(&RunsView::AddFolder));
    connect(page.btnRunTrend, &QPushButton::clicked, this, guarded(&RunsView::ShowTrend));
    connect(model, &RunsTableModel::Failed, this, [](const QString& message) { ShowErrorBox(message); });
    // The trend follows the list's filters and the catalogue's changes.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        if (trend != nullptr && trend->isVisible())
            RunGuarded([this] { trend->ShowRuns(model->Query().Filter); });
    });
}

RunsView::~RunsView() = default;

// The catalogue lives in the run archive's folder, which the first run makes: until then there is
// nothing to list.
void RunsView::Start() {
    std::error_code error;
    if (worker != nullptr || !std::filesystem::is_directory(Utf8Path(runsFolder), error))
        return;
    worker = std::make_unique<CatalogueWorker>(CatalogueSourcesOf(runsFolder, settingsFile));
    connect(worker.get(), &CatalogueWorker::Refreshed, this,
            [this](const RefreshReport& report) { RunGuarded([&] { OpenReader(report); }); });
    connect(worker.get(), &CatalogueWorker::RunCatalogued, this, [this](const QString& runFile) {
        if (source != nullptr)
            model->Reload();
        emit RunCatalogued(runFile);
    });
    connect(worker.get(), &CatalogueWorker::Failed, this,
            [](const QString& message) { ShowErrorBox(message); });
    worker->Refresh();
}

// The window reads through a connection of its own once the worker has repaired and filled the file.
void RunsView::OpenReader(const RefreshReport& report) {
    if (reader == nullptr) {
        reader =
            std::make_unique<RunCatalogue>(CatalogueDatabaseFile(worker->Sources()), CatalogueOpening::Trust);
        source = std::make_unique<LocalCatalogueSource>(*reader);
        watch = std::make_unique<CatalogueWatch>(*reader);
        connect(watch.get(), &CatalogueWatch::Changed, this,
                [this] { RunGuarded([this] { model->Reload(); }); });
        model->SetSource(source.get());
    } else {
        model->Reload();
    }
    if (!report.FolderErrors.empty()) {
        std::string text;
        for (const std::string& error : report.FolderErrors)
            text += (text.empty() ? "" : "\n") + error;
        ShowErrorBox(QString::fromStdString(text));
    }
}

void RunsView::ApplyFilters() {
    CatalogueFilter filter;
    filter.Search = page.edtRunSearch->text().trimmed().toStdString();
    filter.Since = DayOf(*page.dtpRunsFrom);
    filter.Until = DayOf(*page.dtpRunsTo);
    filter.Profile = page.cmbRunsProfile->currentText().trimmed().toStdString();
    filter.RunVerdict = VerdictOfName(page.cmbRunsVerdict->currentData().toString().toStdString());
    model->SetFilter(filter);
}

void RunsView::RunStarts(const RunInfo& info, const std::string& lastRunBefore) {
    startingInfo = info;
    lastRunBeforeStart = lastRunBefore;
}

void RunsView::FollowArchive(const ArchiveFacts& archive) {
    if (startingInfo && archive.RunOpen && !archive.LastRunShown.empty() &&
        archive.LastRunShown != lastRunBeforeStart) {
        const auto name = Utf8Path(archive.LastRunShown).filename();
        recordingRun.emplace((Utf8Path(runsFolder) / name).u8string(), *startingInfo);
        Start();
        startingInfo.reset();
        // Taken for this run: the next board is scanned afresh.
        page.grpRunInfo->ClearRunOwnFields();
    }
    // Catalogued once everything of the run is on the disk, its end included.
    if (recordingRun && !archive.RunOpen && archive.StepsWaiting == 0 && !archive.Behind &&
        worker != nullptr) {
        worker->RunEnded(QString::fromStdString(recordingRun->first), recordingRun->second);
        recordingRun.reset();
    }
}

QString RunsView::CurrentRun() const {
    const auto entry = model->EntryAt(page.grdRuns->currentIndex().row());
    return entry ? QString::fromStdString(entry->Path) : QString();
}

QStringList RunsView::SelectedRuns() const {
    QModelIndexList rows = page.grdRuns->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList runs;
    for (const QModelIndex& row : rows)
        if (const auto entry = model->EntryAt(row.row()))
            runs << QString::fromStdString(entry->Path);
    return runs;
}

void RunsView::EditSelectedInfo() {
    const auto entry = model->EntryAt(page.grdRuns->currentIndex().row());
    if (!entry || worker == nullptr)
        return;
    RunInfoDialog dialog(QString::fromStdString(entry->FileName), entry->Info, page.window());
    if (dialog.exec() == QDialog::Accepted)
        worker->InfoChanged(QString::fromStdString(entry->Path), dialog.Info());
}

void RunsView::AddFolder() {
    const QString folder =
        QFileDialog::getExistingDirectory(page.window(), tr("Add folder to the catalogue"));
    if (folder.isEmpty() || worker == nullptr)
        return;
    IniFile settings(settingsFile);
    std::vector<std::string> folders = ReadCatalogueFolders(settings);
    const std::string added = QDir::toNativeSeparators(folder).toStdString();
    if (std::find(folders.begin(), folders.end(), added) != folders.end())
        return;
    folders.push_back(added);
    WriteCatalogueFolders(settings, folders);
    worker->SetExtraFolders(folders);
}

void RunsView::ShowTrend() {
    if (source == nullptr)
        return;
    if (trend == nullptr)
        trend = std::make_unique<RunTrendWindow>(
            *source, [this] { return NormInForce(); }, page.window());
    trend->show();
    trend->raise();
    trend->ShowRuns(model->Query().Filter);
}
