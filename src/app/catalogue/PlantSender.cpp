#include "app/catalogue/PlantSender.h"

#include "app/catalogue/PlantDatabase.h"
#include "app/catalogue/PlantOutbox.h"
#include "app/catalogue/PlantSchema.h"
#include "app/catalogue/PlantStatus.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int firstRetryMs = 1000;
constexpr int longestRetryMs = 60000;

} // namespace

PlantSender::PlantSender(const PlantAddress& address, const QString& runsFolder, const QString& catalogueFile,
                         const QString& connectionName)
    : address(address), runsFolder(runsFolder), catalogueFile(catalogueFile), connectionName(connectionName) {
    qRegisterMetaType<PlantRun>();
}

PlantSender::~PlantSender() = default;

void PlantSender::Start() {
    if (!retryTimer) {
        retryTimer = new QTimer(this);
        retryTimer->setSingleShot(true);
        connect(retryTimer, &QTimer::timeout, this, &PlantSender::SendWaiting);
    }
    try {
        if (!outbox)
            outbox = std::make_unique<PlantOutbox>(catalogueFile, connectionName + "-outbox");
    } catch (const Exception& error) {
        emit StatusChanged(PlantStatusText(0, PlantTrouble{PlantProblem::Outbox, error.Message()}));
        return;
    }
    SendWaiting();
}

void PlantSender::Send(const PlantRun& run) {
    if (!outbox)
        Start();
    try {
        outbox->Add(run);
    } catch (const Exception& error) {
        // The local catalogue file itself fails: the run stays in runs/ and its index, only unsent.
        emit StatusChanged(PlantStatusText(0, PlantTrouble{PlantProblem::Outbox, error.Message()}));
        return;
    }
    // A retry already waits out the server's trouble; the run goes with it.
    if (retryTimer->isActive())
        emit StatusChanged(PlantStatusText(WaitingCount(), trouble));
    else
        SendWaiting();
}

void PlantSender::Stop() {
    if (retryTimer)
        retryTimer->stop();
    ClosePlantDatabase(connectionName);
    connected = false;
    outbox.reset();
}

void PlantSender::SendWaiting() {
    try {
        if (!connected) {
            QSqlDatabase database = OpenPlantDatabase(address, connectionName);
            PreparePlantSchema(database);
            connected = true;
        }
        QSqlDatabase database = QSqlDatabase::database(connectionName, false);
        for (const PlantOutbox::Entry& entry : outbox->Waiting()) {
            PlantRun run = entry.run;
            const QString path = QDir(runsFolder).filePath(QString::fromStdString(run.fileName));
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw PlantError(PlantProblem::Refused,
                                 "Cannot read " + path.toStdString() + ": " +
                                     file.errorString().toStdString(),
                                 "cannot read " + path.toStdString());
            const QByteArray bytes = file.readAll();
            run.fileBytes.assign(bytes.constData(), std::size_t(bytes.size()));
            UploadPlantRun(database, run, pause);
            outbox->Remove(entry);
        }
        retryDelayMs = 0;
        trouble.reset();
        emit StatusChanged(PlantStatusText(outbox->Count(), trouble));
        if (outbox->Count() == 0)
            emit AllSent();
    } catch (const PlantError& error) {
        // Whatever the connection's state after a failure, a new one is the only sure start.
        ClosePlantDatabase(connectionName);
        connected = false;
        emit StatusChanged(PlantStatusText(WaitingCount(), PlantTrouble{error.Problem(), error.Reason()}));
        ScheduleRetry();
    } catch (const Exception& error) {
        emit StatusChanged(
            PlantStatusText(WaitingCount(), PlantTrouble{PlantProblem::Outbox, error.Message()}));
        ScheduleRetry();
    }
}

int PlantSender::WaitingCount() const {
    try {
        return outbox->Count();
    } catch (const Exception&) {
        return 0;
    }
}

void PlantSender::ScheduleRetry() {
    retryDelayMs = retryDelayMs == 0 ? firstRetryMs : std::min(retryDelayMs * 2, longestRetryMs);
    retryTimer->start(retryDelayMs);
}
