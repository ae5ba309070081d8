/*
 * Moves a CatalogueJobs onto a thread of the worker's own and ties each public call to a request
 * signal that runs the matching job there; the jobs' result signals are forwarded to the worker's
 * own. Calls return at once, and the jobs run one after another on the thread's event loop, in the
 * order they were posted.
 */
#include "app/catalogue/CatalogueWorker.h"

#include "app/catalogue/CatalogueJobs.h"

#include <QMetaObject>

CatalogueWorker::CatalogueWorker(const CatalogueSources& sources, QObject* parent)
    : QObject(parent), sources(sources), jobs(std::make_unique<CatalogueJobs>(sources)) {
    // Queued signals copy their arguments, so these types are registered before any of them
    // crosses threads.
    qRegisterMetaType<RunInfo>();
    qRegisterMetaType<RefreshReport>();
    qRegisterMetaType<std::vector<std::string>>();
    thread.setObjectName(QStringLiteral("CatalogueWorker"));
    // With jobs on the other thread, the automatic connections below become queued.
    jobs->moveToThread(&thread);

    connect(this, &CatalogueWorker::RefreshRequested, jobs.get(), &CatalogueJobs::Refresh);
    connect(this, &CatalogueWorker::RunEndedRequested, jobs.get(), &CatalogueJobs::RunEnded);
    connect(this, &CatalogueWorker::InfoChangedRequested, jobs.get(), &CatalogueJobs::InfoChanged);
    connect(this, &CatalogueWorker::FoldersRequested, jobs.get(), &CatalogueJobs::SetExtraFolders);
    connect(jobs.get(), &CatalogueJobs::Refreshed, this, &CatalogueWorker::Refreshed);
    connect(jobs.get(), &CatalogueJobs::RunCatalogued, this, &CatalogueWorker::RunCatalogued);
    connect(jobs.get(), &CatalogueJobs::Failed, this, &CatalogueWorker::Failed);
    thread.start();
}

CatalogueWorker::~CatalogueWorker() {
    // The connection is closed on the thread that opened it, after the jobs already posted.
    QMetaObject::invokeMethod(jobs.get(), &CatalogueJobs::Close, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    // Deleted only after the thread has stopped, so no job can still be running in it.
    jobs.reset();
}

void CatalogueWorker::Refresh() {
    emit RefreshRequested();
}

void CatalogueWorker::RunEnded(const QString& runFile, const RunInfo& info) {
    emit RunEndedRequested(runFile, info);
}

void CatalogueWorker::InfoChanged(const QString& runFile, const RunInfo& info) {
    emit InfoChangedRequested(runFile, info);
}

void CatalogueWorker::SetExtraFolders(const std::vector<std::string>& folders) {
    // The window's copy changes at once, so Sources shows the new folders before the refresh runs.
    sources.ExtraFolders = folders;
    emit FoldersRequested(folders);
}
