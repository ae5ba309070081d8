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

void CatalogueJobs::CatalogueRun(const QString& runFile, const RunInfo& info) {
    try {
        // The info file first: it is the record, and a refresh finds it should the index not be written.
        WriteRunInfo(runFile.toStdString(), info);
        CatalogueOneRun(Catalogue(), sources, runFile.toStdString());
        emit RunCatalogued(runFile);
    } catch (const Exception& error) {
        emit Failed(QString::fromStdString(error.Message()));
    }
}

void CatalogueJobs::SetExtraFolders(const std::vector<std::string>& folders) {
    sources.ExtraFolders = folders;
    Refresh();
}

void CatalogueJobs::Close() {
    catalogue.reset();
}
