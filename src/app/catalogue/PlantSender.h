#pragma once

#include "app/catalogue/CatalogueRefresh.h"
#include "app/catalogue/PlantStatus.h"
#include "app/catalogue/PlantUpload.h"
#include "catalogue/PlantAddress.h"

#include <QObject>
#include <QString>
#include <memory>

class PlantOutbox;
struct PlantRun;
class QTimer;

// Sends finished runs to the plant catalogue from a thread of its own (it owns both of its database
// connections there). Every run goes through the outbox first, so nothing is lost while the server is
// unreachable, slow or refusing; a failed attempt is tried again by itself, waiting longer each time.
class PlantSender : public QObject {
    Q_OBJECT

public:
    // The runs are read from the sources' runs folder and analysed as the local catalogue does; the
    // outbox is in the local catalogue's file. connectionName must be unique in the process.
    PlantSender(const PlantAddress& address, const CatalogueSources& sources, const QString& connectionName);
    ~PlantSender() override;

    // For tests: called on the sender's thread at the given moments of each upload.
    void SetPause(const PlantUploadPause& pause) { this->pause = pause; }

public slots:
    // Opens the outbox and sends what waits there since the last time.
    void Start();
    // Puts a finished run (a file name of the runs folder) into the outbox and sends.
    void Send(const QString& fileName);
    // Closes both connections; the outbox keeps what was not sent.
    void Stop();

signals:
    // The status line's text (PlantStatusText), after each attempt.
    void StatusChanged(const QString& text);
    // The outbox has emptied: every run so far is in the plant catalogue.
    void AllSent();

private:
    void SendWaiting();
    PlantRun ReadRun(const QString& fileName) const;
    void ScheduleRetry();
    int WaitingCount() const;

    PlantAddress address;
    CatalogueSources sources;
    QString connectionName;
    PlantUploadPause pause;
    std::unique_ptr<PlantOutbox> outbox;
    QTimer* retryTimer = nullptr;
    bool connected = false;
    std::optional<PlantTrouble> trouble; // of the last attempt
    int retryDelayMs = 0;
};
