#pragma once

#include "app/catalogue/CatalogueRefresh.h"
#include "catalogue/RunInfo.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <string>

// A station's runs/ folder with one finished run in it (a copy of a test data file) and its
// information.
struct StationFolder {
    explicit StationFolder(const std::string& name,
                           const QString& runData = TEST_DATA_DIR "/ReflowTwoLines.Ps") {
        QFile::copy(runData, RunPath());
        RunInfo info;
        info.Station = name;
        info.Board = "SN-" + name;
        info.Operator = "Ana";
        info.Profile = "BGA rework";
        WriteRunInfo(RunPath().toStdString(), info);
        sources.RunsFolder = folder.path().toStdString();
        sources.NormFolder = folder.filePath("norms").toStdString();
    }
    QString RunPath() const { return folder.filePath(fileName); }

    QTemporaryDir folder;
    const QString fileName = "2026-12-13_10-15-00.Ps";
    CatalogueSources sources;
};
