/*
 * Runs the catalogue's jobs against one connection, opened on first use by Catalogue with repair
 * and dropped only by Close. Every job reports through a signal: Refreshed or RunCatalogued on
 * success, and Failed with the Exception's message otherwise, so no Exception leaves a job.
 */
#include "app/catalogue/CatalogueJobs.h"

#include "base/Exception.h"

#include <utility>

CatalogueJobs::CatalogueJobs(CatalogueSources sources) : sources(std::move(sources)) {}

RunCatalogue& CatalogueJobs::Catalogue() {
    if (!catalogue)
        catalogue = std::make_unique<RunCatalogue>(CatalogueDatabaseFile(sources), CatalogueOpening::Repair);
    return *catalogue;
}

void CatalogueJobs::Refresh() {
    try {
        // Only the refresh that opens the connection reports where a damaged file was moved; later
        // refreshes leave MovedAside empty.
        const bool opening = !catalogue;
        RunCatalogue& opened = Catalogue();
        RefreshReport report = RefreshCatalogue(opened, sources);
        if (opening)
            report.MovedAside = opened.MovedAside();
        emit Refreshed(report);
    } catch (const Exception& error) {
        emit Failed(QString::fromStdString(error.Message()));
    }
}

void CatalogueJobs::ChangeInfo(const QString& runFile, const std::function<RunInfo(const RunInfo&)>& change) {
    const std::string path = runFile.toStdString();
    try {
        RunCatalogue* opened = nullptr;
        // Only the opening is caught here: a failure inside ChangeRunInfo goes straight to Failed,
        // without this fallback write.
        try {
            opened = &Catalogue();
        } catch (const Exception&) {
            // The info file is the record: it is written even when the index cannot be opened.
            WriteRunInfo(path, change(ReadRunInfo(path)));
            throw;
        }
        ChangeRunInfo(*opened, sources, path, change);
        emit RunCatalogued(runFile);
    } catch (const Exception& error) {
        emit Failed(QString::fromStdString(error.Message()));
    }
}

void CatalogueJobs::RunEnded(const QString& runFile, const RunInfo& info) {
    ChangeInfo(runFile, [&](const RunInfo& stored) { return EndedRunInfo(stored, info); });
}

void CatalogueJobs::InfoChanged(const QString& runFile, const RunInfo& info) {
    // The stored info is ignored, so the operator's edit replaces it whole, tagged fields
    // included.
    ChangeInfo(runFile, [&](const RunInfo&) { return info; });
}

void CatalogueJobs::SetExtraFolders(const std::vector<std::string>& folders) {
    // Sources change before the refresh so that it lists the new folders; the open connection is
    // kept.
    sources.ExtraFolders = folders;
    Refresh();
}

void CatalogueJobs::Close() {
    catalogue.reset();
}
