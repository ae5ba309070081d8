#pragma once

#include "app/catalogue/PlantSender.h"

#include <QObject>
#include <QThread>

// The plant catalogue's sending side as the window holds it: a PlantSender on a thread of its own,
// started at once; the destructor stops it there and ends the thread.
class PlantCatalogue : public QObject {
    Q_OBJECT

public:
    PlantCatalogue(const PlantAddress& address, const CatalogueSources& sources, QObject* parent = nullptr,
                   const PlantUploadPause& pause = {});
    ~PlantCatalogue() override;

    // Queues the run (a file name of the runs folder) for sending; returns at once.
    void Send(const QString& fileName);
    // The local catalogue took the run file (full path): sent when it is one of the run archive's.
    void RunCatalogued(const QString& runFile);
    // For connecting to its signals (StatusChanged, AllSent), which arrive queued.
    PlantSender* Sender() const { return sender; }

private:
    QString runsFolder;
    QThread thread;
    PlantSender* sender;
};
