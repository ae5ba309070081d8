/*
 * Wires the Runs page's widgets to a catalogue worker and to the list model, and decides which
 * list source the model reads. Start makes the worker once the runs folder exists. Its first
 * Refreshed opens a reading connection, the local source over it and a watch, and from then on the
 * model reloads on each watched change or catalogued run. RunStarts keeps a run's information
 * until FollowArchive sees the archive name a new file, then hands it to the worker once the run
 * is closed and written. Every handler runs through Guarded, which, with the plant catalogue built
 * in, takes the list back to the local source when a PlantError escapes, and the run-file actions
 * resolve a row through RunFileOf, whose answer depends on the source shown.
 */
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

#ifdef THERMOGRAPH_PLANT_CATALOGUE
#include "app/catalogue/PlantError.h"
#include "app/catalogue/PlantRunsList.h"
#endif

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

#include <algorithm>
#include <filesystem>

namespace {

// "YYYY-MM-DD", or empty while the editor stands at its "any" value.
std::string DayOf(const QDateEdit& edit) {
    // A date equal to the editor's minimum stands for no bound, so the filter field stays empty;
    // any other date gives its ISO day text.
    return edit.date() == edit.minimumDate() ? std::string()
                                             : edit.date().toString(Qt::ISODate).toStdString();
}

} // namespace

RunsView::RunsView(RunsPage& page, std::string runsFolder, std::string settingsFile)
    : page(page), runsFolder(std::move(runsFolder)), settingsFile(std::move(settingsFile)),
      model(new RunsTableModel(this)) {
    page.grdRuns->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    page.grdRuns->setModel(model);

    // Wraps an argument-free member handler in a slot that runs it through Guarded; the signals'
    // own arguments (text, date, index) are dropped because ApplyFilters rereads every editor
    // anyway.
    const auto guarded = [this](void (RunsView::*handler)()) {
        return [this, handler] { Guarded([this, handler] { (this->*handler)(); }); };
    };
    // Any change to any filter editor rebuilds the whole filter, not just the field that changed.
    connect(page.edtRunSearch, &QLineEdit::textChanged, this, guarded(&RunsView::ApplyFilters));
    connect(page.dtpRunsFrom, &QDateEdit::dateChanged, this, guarded(&RunsView::ApplyFilters));
    connect(page.dtpRunsTo, &QDateEdit::dateChanged, this, guarded(&RunsView::ApplyFilters));
    connect(page.cmbRunsProfile, &QComboBox::currentTextChanged, this, guarded(&RunsView::ApplyFilters));
    connect(page.cmbRunsVerdict, qOverload<int>(&QComboBox::currentIndexChanged), this,
            guarded(&RunsView::ApplyFilters));
    connect(page.grdRuns, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        Guarded([&] {
            // A row that EntryAt does not know gives no entry, and then nothing is emitted.
            if (const auto entry = model->EntryAt(index.row()))
                emit OpenRun(RunFileOf(*entry));
        });
    });
    // Makes a slot that emits the given signal with the current row's run file, and emits nothing
    // when CurrentRun gives an empty string (no current row, or one outside the list).
    const auto withCurrentRun = [this](void (RunsView::*signal)(const QString&)) {
        return [this, signal] {
            Guarded([&] {
                const QString run = CurrentRun();
                if (!run.isEmpty())
                    emit(this->*signal)(run);
            });
        };
    };
    connect(page.btnRunReference, &QPushButton::clicked, this, withCurrentRun(&RunsView::UseAsReference));
    connect(page.btnRunReport, &QPushButton::clicked, this, withCurrentRun(&RunsView::ReportRun));
    // Unlike the single-run actions, this emits even when nothing is selected, with an empty list.
    connect(page.btnRunOverlay, &QPushButton::clicked, this,
            [this] { Guarded([this] { emit OverlayRuns(SelectedRuns()); }); });
    connect(page.btnRunEdit, &QPushButton::clicked, this, guarded(&RunsView::EditSelectedInfo));
    connect(page.btnRunsFolder, &QPushButton::clicked, this, guarded(&RunsView::AddFolder));
    connect(page.btnRunTrend, &QPushButton::clicked, this, guarded(&RunsView::ShowTrend));
    // A failed page read or sort while the plant list is shown first switches back to the
    // station's own runs, and only then shows the message.
    connect(model, &RunsTableModel::Failed, this, [this](const QString& message) {
#ifdef THERMOGRAPH_PLANT_CATALOGUE
        if (this->page.chkPlant->isChecked())
            LeavePlant();
#endif
        ShowErrorBox(message);
    });
    // The trend follows the list's filters and the catalogue's changes.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        // Only a visible trend is refreshed here; ShowTrend passes the current filter again
        // whenever the window is shown.
        if (trend != nullptr && trend->isVisible())
            Guarded([this] { trend->ShowRuns(model->Query().Filter); });
    });
#ifdef THERMOGRAPH_PLANT_CATALOGUE
    // plant may be null, and the check box is then hidden.
    plant = PlantRunsListOf(this->settingsFile, this->runsFolder);
    page.chkPlant->setVisible(plant != nullptr);
    connect(page.chkPlant, &QCheckBox::toggled, this,
            [this](bool on) { Guarded([this, on] { SwitchPlant(on); }); });
    connect(page.cmbRunsStation, qOverload<int>(&QComboBox::currentIndexChanged), this,
            guarded(&RunsView::ChooseStation));
#endif
}

RunsView::~RunsView() = default;

// The catalogue lives in the run archive's folder, which the first run makes: until then there is
// nothing to list.
void RunsView::Start() {
    // The error_code overload keeps is_directory from throwing; an error counts as no folder.
    std::error_code error;
    // Runs at most once. Before the folder exists it returns, and FollowArchive calls it again
    // once a run has been named.
    if (worker != nullptr || !std::filesystem::is_directory(Utf8Path(runsFolder), error))
        return;
    worker = std::make_unique<CatalogueWorker>(CatalogueSourcesOf(runsFolder, settingsFile));
    // Every Refreshed goes to OpenReader: the first opens the reader, and later ones only reload.
    connect(worker.get(), &CatalogueWorker::Refreshed, this,
            [this](const RefreshReport& report) { RunGuarded([&] { OpenReader(report); }); });
    connect(worker.get(), &CatalogueWorker::RunCatalogued, this, [this](const QString& runFile) {
        // A newly catalogued run reloads the list only when there is a list source, that is after
        // the first refresh or while the plant list is shown.
        if (ListSource() != nullptr)
            Guarded([this] { model->Reload(); });
        emit RunCatalogued(runFile);
    });
    connect(worker.get(), &CatalogueWorker::Failed, this,
            [](const QString& message) { ShowErrorBox(message); });
    worker->Refresh();
}

// The window reads through a connection of its own once the worker has repaired and filled the file.
void RunsView::OpenReader(const RefreshReport& report) {
    // The reader, the local source and the watch are made once, at the first report; later reports
    // only reload the model.
    if (reader == nullptr) {
        reader =
            std::make_unique<RunCatalogue>(CatalogueDatabaseFile(worker->Sources()), CatalogueOpening::Trust);
        source = std::make_unique<LocalCatalogueSource>(*reader);
        watch = std::make_unique<CatalogueWatch>(*reader);
        connect(watch.get(), &CatalogueWatch::Changed, this,
                [this] { Guarded([this] { model->Reload(); }); });
        // While the plant list is shown the model keeps reading it, and the local source waits for
        // LeavePlant.
        if (ListSource() == source.get())
            model->SetSource(source.get());
    } else {
        model->Reload();
    }
    // Folder errors go into one box, one per line, with the newline only between them: two errors
    // "a" and "b" give "a\nb".
    if (!report.FolderErrors.empty()) {
        std::string text;
        for (const std::string& error : report.FolderErrors)
            text += (text.empty() ? "" : "\n") + error;
        ShowErrorBox(QString::fromStdString(text));
    }
}

void RunsView::ApplyFilters() {
    CatalogueFilter filter;
    // Search and Profile are trimmed, so text that is only spaces gives an empty field.
    filter.Search = page.edtRunSearch->text().trimmed().toStdString();
    filter.Since = DayOf(*page.dtpRunsFrom);
    filter.Until = DayOf(*page.dtpRunsTo);
    filter.Profile = page.cmbRunsProfile->currentText().trimmed().toStdString();
    // The verdict comes from the item's data rather than its shown text.
    filter.RunVerdict = VerdictOfName(page.cmbRunsVerdict->currentData().toString().toStdString());
    model->SetFilter(filter);
}

// Only stores the values; FollowArchive uses them once the archive names the run.
void RunsView::RunStarts(const RunInfo& info, const std::string& lastRunBefore) {
    startingInfo = info;
    lastRunBeforeStart = lastRunBefore;
}

void RunsView::FollowArchive(const ArchiveFacts& archive) {
    // A new run is recognised when the archive is open and shows a last run different from the one
    // before RunStarts, so a file already there at the start does not take the new run's
    // information.
    if (startingInfo && archive.RunOpen && !archive.LastRunShown.empty() &&
        archive.LastRunShown != lastRunBeforeStart) {
        const auto name = Utf8Path(archive.LastRunShown).filename();
        // The run's path is the archive's file name placed under runsFolder, whatever folder the
        // archive reported it in.
        recordingRun.emplace((Utf8Path(runsFolder) / name).u8string(), *startingInfo);
        // Here Start covers the first run ever, when the folder did not exist at construction.
        Start();
        // Cleared so that the next archive update does not match the same run again.
        startingInfo.reset();
        // Taken for this run: the next board is scanned afresh.
        page.grpRunInfo->ClearRunOwnFields();
    }
    // Catalogued once everything of the run is on the disk, its end included.
    if (recordingRun && !archive.RunOpen && archive.StepsWaiting == 0 && !archive.Behind &&
        worker != nullptr) {
        // Without a worker the condition fails and recordingRun is kept until a later update finds
        // one.
        worker->RunEnded(QString::fromStdString(recordingRun->first), recordingRun->second);
        // Reset so each run is handed to the worker only once.
        recordingRun.reset();
    }
}

QString RunsView::CurrentRun() {
    // With no current index the row is -1, EntryAt gives none and the result is empty.
    const auto entry = model->EntryAt(page.grdRuns->currentIndex().row());
    return entry ? RunFileOf(*entry) : QString();
}

QStringList RunsView::SelectedRuns() {
    // selectedRows need not come in row order; sorting by row gives the list's order that
    // SelectedRuns promises.
    QModelIndexList rows = page.grdRuns->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList runs;
    for (const QModelIndex& row : rows)
        if (const auto entry = model->EntryAt(row.row()))
            runs << RunFileOf(*entry);
    return runs;
}

QString RunsView::RunFileOf(const CatalogueEntry& entry) {
#ifdef THERMOGRAPH_PLANT_CATALOGUE
    // With the plant list shown the file comes from the plant list's RunFile; otherwise it is the
    // entry's own Path.
    if (page.chkPlant->isChecked())
        return QString::fromStdString(plant->RunFile(entry));
#endif
    return QString::fromStdString(entry.Path);
}

void RunsView::Guarded(const std::function<void()>& handler) {
    // A PlantError first takes the list back to the local runs and is then rethrown, so RunGuarded
    // still deals with it; without the plant catalogue the handler runs as it is.
    RunGuarded([&] {
#ifdef THERMOGRAPH_PLANT_CATALOGUE
        try {
            handler();
        } catch (const PlantError&) {
            LeavePlant();
            throw;
        }
#else
        handler();
#endif
    });
}

RunListSource* RunsView::ListSource() const {
#ifdef THERMOGRAPH_PLANT_CATALOGUE
    // Gives the plant list's source while the box is checked, otherwise the local source, which is
    // null before the first refresh.
    if (page.chkPlant->isChecked())
        return plant->Source();
#endif
    return source.get();
}

#ifdef THERMOGRAPH_PLANT_CATALOGUE
void RunsView::SwitchPlant(bool on) {
    if (!on) {
        LeavePlant();
        return;
    }
    // The trend reads the source it was made with.
    trend.reset();
    // If Open throws a PlantError, Guarded takes the list back to the local runs through
    // LeavePlant.
    plant->Open();
    model->SetSource(plant->Source(), true);
    // Keeps clear and addItem from calling ChooseStation while the box is refilled.
    const QSignalBlocker filling(page.cmbRunsStation);
    page.cmbRunsStation->clear();
    // The first item's empty data is the station that "every station" passes to SetStation.
    page.cmbRunsStation->addItem(tr("every station"), QString());
    for (const std::string& station : plant->Source()->Stations())
        page.cmbRunsStation->addItem(QString::fromStdString(station), QString::fromStdString(station));
    page.cmbRunsStation->show();
    // Both work on this station's own catalogue.
    page.btnRunEdit->setEnabled(false);
    page.btnRunsFolder->setEnabled(false);
}

void RunsView::ChooseStation() {
    // Does nothing while the plant list has no source.
    if (plant->Source() == nullptr)
        return;
    // Passes the item's data, not its text: empty for "every station", otherwise the station's
    // name.
    plant->Source()->SetStation(page.cmbRunsStation->currentData().toString().toStdString());
    model->Reload();
}

// Back to the station's own runs, whatever state the plant's list was left in.
void RunsView::LeavePlant() {
    // Keeps setChecked(false) from calling SwitchPlant and so LeavePlant a second time.
    const QSignalBlocker blocker(page.chkPlant);
    page.chkPlant->setChecked(false);
    trend.reset();
    // The model is moved back to the local source before the plant list is closed, so it stops
    // reading the plant's source first.
    model->SetSource(source.get());
    plant->Close();
    page.cmbRunsStation->hide();
    page.btnRunEdit->setEnabled(true);
    page.btnRunsFolder->setEnabled(true);
}
#endif

void RunsView::EditSelectedInfo() {
    const auto entry = model->EntryAt(page.grdRuns->currentIndex().row());
    // Needs both a current row and the worker. A cancelled dialog writes nothing, and an accepted
    // one sends the new information keyed by the entry's Path.
    if (!entry || worker == nullptr)
        return;
    RunInfoDialog dialog(QString::fromStdString(entry->FileName), entry->Info, page.window());
    if (dialog.exec() == QDialog::Accepted)
        worker->InfoChanged(QString::fromStdString(entry->Path), dialog.Info());
}

void RunsView::AddFolder() {
    const QString folder =
        QFileDialog::getExistingDirectory(page.window(), tr("Add folder to the catalogue"));
    if (folder.isEmpty())
        return;
    IniFile settings(settingsFile);
    std::vector<std::string> folders = ReadCatalogueFolders(settings);
    // Folders are compared as exact native-separator text, so the same folder in a different case
    // counts as new.
    const std::string added = QDir::toNativeSeparators(folder).toStdString();
    if (std::find(folders.begin(), folders.end(), added) != folders.end())
        return;
    folders.push_back(added);
    WriteCatalogueFolders(settings, folders);
    // Before the first run the catalogue reads the list when it starts.
    if (worker != nullptr)
        worker->SetExtraFolders(folders);
}

void RunsView::ShowTrend() {
    RunListSource* listSource = ListSource();
    // There is no trend until some list source exists.
    if (listSource == nullptr)
        return;
    // The window is made once and kept with the source it was made with, which is why SwitchPlant
    // and LeavePlant reset it. The lambda reads NormInForce at each call, so a norm function set
    // later is still used.
    if (trend == nullptr)
        trend = std::make_unique<RunTrendWindow>(
            *listSource, [this] { return NormInForce(); }, page.window());
    trend->show();
    trend->raise();
    // Takes the model's current filter, so the trend and the list show the same runs.
    trend->ShowRuns(model->Query().Filter);
}
