/*
 * Holds a PlantSender made on the heap and moved to a thread of its own. Every call into it is
 * posted: Start at construction and Send for each run, so the window never waits, except in the
 * destructor, which blocks until Stop has run.
 */
#include "app/catalogue/PlantCatalogue.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>

namespace {

// Qt SQL's connection names are process-wide.
QString NextConnectionName() {
    static QAtomicInt counter;
    // Each instance gets the next number: "plant-0", "plant-1", and so on.
    return QString("plant-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

PlantCatalogue::PlantCatalogue(const PlantAddress& address, const CatalogueSources& sources, QObject* parent,
                               const PlantUploadPause& pause)
    : QObject(parent), runsFolder(QDir(QString::fromStdString(sources.RunsFolder)).absolutePath()),
      sender(new PlantSender(address, sources, NextConnectionName())) {
    thread.setObjectName("plant catalogue");
    sender->SetPause(pause);
    sender->moveToThread(&thread);
    // The sender has no parent; it is deleted on its own thread once the thread finishes.
    connect(&thread, &QThread::finished, sender, &QObject::deleteLater);
    thread.start();
    QMetaObject::invokeMethod(sender, &PlantSender::Start, Qt::QueuedConnection);
}

PlantCatalogue::~PlantCatalogue() {
    // The connections close in the thread that opened them.
    QMetaObject::invokeMethod(sender, &PlantSender::Stop, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
}

void PlantCatalogue::Send(const QString& fileName) {
    QMetaObject::invokeMethod(
        sender, [sender = sender, fileName] { sender->Send(fileName); }, Qt::QueuedConnection);
}

void PlantCatalogue::RunCatalogued(const QString& runFile) {
    // Runs of added folders were recorded elsewhere, or by another station.
    const QFileInfo file(runFile);
    // runsFolder was made absolute in the constructor, so both sides compare as absolute paths.
    if (file.absoluteDir().absolutePath() == runsFolder)
        Send(file.fileName());
}
