#pragma once

#include "app/catalogue/CatalogueRefresh.h"
#include "catalogue/RunInfo.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <memory>

#include <string>
#include <vector>

class CatalogueJobs;

// The catalogue's worker thread, seen from the window: it owns a thread with its own database
// connection, on which every refresh and update runs; the window's calls only post a job and return
// at once, and the results come back as queued signals of plain values.
class CatalogueWorker : public QObject {
    Q_OBJECT
public:
    explicit CatalogueWorker(const CatalogueSources& sources, QObject* parent = nullptr);
    // Waits for the job under way, then ends the thread.
    ~CatalogueWorker() override;

    const CatalogueSources& Sources() const { return sources; }

    // Opens (repairs) the catalogue and brings it up to date with the folders; Refreshed follows.
    void Refresh();
    // A run ended: writes its info beside it, then catalogues it; RunCatalogued follows. What a script
    // tagged while the run recorded (operator, board, job, note) is kept over the window's fields.
    void RunEnded(const QString& runFile, const RunInfo& info);
    // The operator changed a run's info: writes it beside the run, then updates the index;
    // RunCatalogued follows.
    void InfoChanged(const QString& runFile, const RunInfo& info);
    // The folders to catalogue besides the run archive changed (already saved in the settings file);
    // a refresh follows.
    void SetExtraFolders(const std::vector<std::string>& folders);

signals:
    void Refreshed(const RefreshReport& report);
    void RunCatalogued(const QString& runFile);
    // A job failed; the message names the file or the database.
    void Failed(const QString& message);

    // Internal: the jobs posted to the thread.
    void RefreshRequested();
    void RunEndedRequested(const QString& runFile, const RunInfo& info);
    void InfoChangedRequested(const QString& runFile, const RunInfo& info);
    void FoldersRequested(const std::vector<std::string>& folders);

private:
    CatalogueSources sources;
    QThread thread;
    std::unique_ptr<CatalogueJobs> jobs; // lives on the thread
};

Q_DECLARE_METATYPE(RunInfo)
Q_DECLARE_METATYPE(RefreshReport)
Q_DECLARE_METATYPE(std::vector<std::string>)
