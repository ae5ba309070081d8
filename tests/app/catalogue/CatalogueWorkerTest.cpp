#include "app/catalogue/CatalogueWorker.h"
#include "app/catalogue/CatalogueWatch.h"

#include "app/catalogue/CatalogueTestFiles.h"
#include "app/catalogue/RunCatalogue.h"
#include "support/UniqueFolder.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class CatalogueWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(runs);
        sources.RunsFolder = runs.u8string();
        sources.NormFolder = (folder / "norms").u8string();
        WriteRunFile(runs / "2026-12-10_09-00-00.Ps", 245);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder = CreateUniqueFolder("catalogue-worker-");
    fs::path runs = folder / "runs";
    CatalogueSources sources;
};

TEST_F(CatalogueWorkerTest, RefreshesAndCataloguesEndedRunsOnItsThread) {
    CatalogueWorker worker(sources);
    QSignalSpy refreshed(&worker, &CatalogueWorker::Refreshed);
    QSignalSpy catalogued(&worker, &CatalogueWorker::RunCatalogued);
    QSignalSpy failed(&worker, &CatalogueWorker::Failed);
    worker.Refresh();
    ASSERT_TRUE(refreshed.wait(10000));
    EXPECT_EQ(refreshed.at(0).at(0).value<RefreshReport>().Analysed, 1);

    // The window's reading connection, opened once the worker has made the file.
    RunCatalogue reader(CatalogueDatabaseFile(sources), CatalogueOpening::Trust);
    CatalogueWatch watch(reader, 20);
    QSignalSpy changed(&watch, &CatalogueWatch::Changed);

    const QString ended = QString::fromStdString((runs / "2026-12-13_10-00-00.Ps").u8string());
    WriteRunFile(ended.toStdString(), 250);
    RunInfo info;
    info.Board = "SN-4711";
    info.Operator = "Łukasz";
    info.Profile = "BGA";
    info.Station = "Platz 1";
    worker.RunEnded(ended, info);
    ASSERT_TRUE(catalogued.wait(10000));
    EXPECT_EQ(catalogued.at(0).at(0).toString(), ended);
    EXPECT_EQ(ReadRunInfo(ended.toStdString()), info);
    ASSERT_TRUE(changed.wait(5000));
    ASSERT_TRUE(reader.Entry(ended.toStdString()));
    EXPECT_EQ(reader.Entry(ended.toStdString())->Info, info);
    EXPECT_EQ(reader.Entry(ended.toStdString())->Lines[0].Figures.Peak, 250);

    info.Note = "voids under U3";
    worker.InfoChanged(ended, info);
    ASSERT_TRUE(catalogued.wait(10000));
    EXPECT_EQ(ReadRunInfo(ended.toStdString()).Note, "voids under U3");
    EXPECT_EQ(reader.Entry(ended.toStdString())->Info.Note, "voids under U3");
    EXPECT_EQ(failed.count(), 0);
}

TEST_F(CatalogueWorkerTest, WhatAScriptTaggedWhileTheRunRecordedIsKept) {
    const std::string run = (runs / "2026-12-13_10-00-00.Ps").u8string();
    WriteRunFile(run, 250);
    RunInfo tagged;
    tagged.Board = "from the MES";
    WriteRunInfo(run, tagged);
    RunInfo window;
    window.Board = "typed";
    window.Operator = "Anna";
    window.Profile = "BGA";
    CatalogueWorker worker(sources);
    QSignalSpy catalogued(&worker, &CatalogueWorker::RunCatalogued);
    worker.RunEnded(QString::fromStdString(run), window);
    ASSERT_TRUE(catalogued.wait(10000));
    const RunInfo stored = ReadRunInfo(run);
    EXPECT_EQ(stored.Board, "from the MES");
    EXPECT_EQ(stored.Operator, "Anna");
    EXPECT_EQ(stored.Profile, "BGA");
}

TEST_F(CatalogueWorkerTest, AnInfoIsWrittenEvenWhenTheCatalogueCannotBeOpened) {
    fs::create_directory(runs / "catalogue.sqlite");
    const std::string run = (runs / "2026-12-13_10-00-00.Ps").u8string();
    WriteRunFile(run, 250);
    CatalogueWorker worker(sources);
    QSignalSpy failed(&worker, &CatalogueWorker::Failed);
    RunInfo info;
    info.Operator = "Anna";
    worker.RunEnded(QString::fromStdString(run), info);
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_TRUE(failed.at(0).at(0).toString().contains("catalogue.sqlite"))
        << failed.at(0).at(0).toString().toStdString();
    EXPECT_EQ(ReadRunInfo(run), info);
}

TEST_F(CatalogueWorkerTest, AFailureIsReportedWithTheFileItNames) {
    CatalogueWorker worker(sources);
    QSignalSpy failed(&worker, &CatalogueWorker::Failed);
    // The info cannot be written where a folder stands in its place.
    const std::string run = (runs / "2026-12-13_10-00-00.Ps").u8string();
    WriteRunFile(run, 250);
    fs::create_directory(RunInfoPath(run));
    worker.InfoChanged(QString::fromStdString(run), RunInfo{});
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_TRUE(failed.at(0).at(0).toString().contains(QString::fromStdString(RunInfoPath(run))))
        << failed.at(0).at(0).toString().toStdString();
}

TEST_F(CatalogueWorkerTest, AddedFoldersAreCataloguedAtOnce) {
    const fs::path added = folder / "elsewhere";
    fs::create_directories(added);
    WriteRunFile(added / "a.Ps", 240);
    CatalogueWorker worker(sources);
    QSignalSpy refreshed(&worker, &CatalogueWorker::Refreshed);
    worker.Refresh();
    worker.SetExtraFolders({added.u8string()});
    ASSERT_TRUE(refreshed.wait(10000));
    if (refreshed.count() < 2) {
        ASSERT_TRUE(refreshed.wait(10000));
    }
    EXPECT_EQ(worker.Sources().ExtraFolders, std::vector<std::string>{added.u8string()});
    RunCatalogue reader(CatalogueDatabaseFile(sources), CatalogueOpening::Trust);
    EXPECT_TRUE(reader.Entry((added / "a.Ps").u8string()));
}

} // namespace
