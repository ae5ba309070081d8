#pragma once

#include "app/catalogue/CatalogueRefresh.h"
#include "app/catalogue/RunCatalogue.h"
#include "catalogue/RunInfo.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The catalogue's jobs on the worker thread. It opens its own database connection there at the first
// job (repairing a damaged file) and keeps it until Close.
class CatalogueJobs : public QObject {
    Q_OBJECT
public:
    explicit CatalogueJobs(CatalogueSources sources);

    void Refresh();
    void RunEnded(const QString& runFile, const RunInfo& info);
    void InfoChanged(const QString& runFile, const RunInfo& info);
    void SetExtraFolders(const std::vector<std::string>& folders);
    // Lets go of the connection, on the thread that made it.
    void Close();

signals:
    void Refreshed(const RefreshReport& report);
    void RunCatalogued(const QString& runFile);
    void Failed(const QString& message);

private:
    RunCatalogue& Catalogue();
    void ChangeInfo(const QString& runFile, const std::function<RunInfo(const RunInfo&)>& change);

    CatalogueSources sources;
    std::unique_ptr<RunCatalogue> catalogue;
};
