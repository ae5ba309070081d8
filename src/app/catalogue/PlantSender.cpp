/*
 * Moves finished runs from the local outbox to the plant database, one attempt at a time. Start
 * creates the retry timer and opens the outbox, and Send adds a run to it. Both lead to
 * SendWaiting, which connects and prepares the schema when first needed, uploads each waiting run
 * and removes it from the outbox only after its upload commits. A failed attempt records its
 * trouble, reports it through StatusChanged and arms the single-shot timer, whose delay doubles
 * from 1 s up to 60 s. Stop drops the connection and the outbox, so a later Start or Send reopens
 * both.
 */
#include "app/catalogue/PlantSender.h"

#include "app/catalogue/PlantDatabase.h"
#include "app/catalogue/PlantOutbox.h"
#include "app/catalogue/PlantSchema.h"
#include "app/catalogue/PlantStatus.h"

#include "catalogue/CatalogueEntry.h"
#include "catalogue/PlantRun.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int firstRetryMs = 1000;
constexpr int longestRetryMs = 60000;

} // namespace

PlantSender::PlantSender(const PlantAddress& address, const CatalogueSources& sources,
                         const QString& connectionName)
    : address(address), sources(sources), connectionName(connectionName) {}

PlantSender::~PlantSender() = default;

void PlantSender::Start() {
    if (!retryTimer) {
        // Parented to the sender, so the timer is destroyed with it and fires on the sender's
        // thread.
        retryTimer = new QTimer(this);
        retryTimer->setSingleShot(true);
        connect(retryTimer, &QTimer::timeout, this, &PlantSender::SendWaiting);
    }
    try {
        // An outbox that cannot be opened leaves outbox empty and arms no retry; the next Send
        // calls Start to try again.
        if (!outbox)
            outbox = std::make_unique<PlantOutbox>(QString::fromStdString(CatalogueDatabaseFile(sources)),
                                                   connectionName + "-outbox");
    } catch (const Exception& error) {
        emit StatusChanged(PlantStatusText(0, PlantTrouble{PlantProblem::Outbox, error.Message()}));
        return;
    }
    SendWaiting();
}

void PlantSender::Send(const QString& fileName) {
    if (!outbox)
        Start();
    // Start could not open the outbox and has already reported why.
    if (!outbox)
        return;
    try {
        outbox->Add(fileName);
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
    // A later attempt must open a new connection and prepare the schema again, which connected =
    // false records.
    ClosePlantDatabase(connectionName);
    connected = false;
    outbox.reset();
}

// The run is analysed with the same thresholds and norm folder as the local catalogue, and the
// bytes read beforehand travel with it as the stored file. A failure, including a run whose
// information names no station, comes out as Exception, which SendWaiting treats as an outbox
// problem.
PlantRun PlantSender::ReadRun(const QString& fileName) const {
    const QString path = QDir(QString::fromStdString(sources.RunsFolder)).filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("Cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    const CatalogueEntry entry = CatalogueRunFile(path.toStdString(), sources.Thresholds, sources.NormFolder);
    if (!entry.Error.empty())
        throw Exception(entry.Error);
    if (entry.Info.Station.empty())
        throw Exception("Cannot send " + path.toStdString() + ": its information names no station");
    return PlantRunOf(entry, std::string(bytes.constData(), std::size_t(bytes.size())));
}

// Requires an open outbox: Start and Send call it only after the outbox exists, and Stop stops the
// timer before dropping it.
void PlantSender::SendWaiting() {
    try {
        // Nothing to send needs no server: a station whose server is away says nothing until a run waits.
        if (outbox->Count() == 0) {
            retryDelayMs = 0;
            trouble.reset();
            emit StatusChanged(PlantStatusText(0, trouble));
            return;
        }
        if (!connected) {
            // Opening and preparing happen only when no connection is marked live, so a working
            // connection is reused across attempts.
            QSqlDatabase database = OpenPlantDatabase(address, connectionName);
            PreparePlantSchema(database);
            connected = true;
        }
        QSqlDatabase database = QSqlDatabase::database(connectionName, false);
        // A run file that cannot be read waits, and is tried again, without holding up the runs after it.
        std::optional<std::string> unreadable;
        // Runs leave the outbox one by one as each upload commits. When a PlantError stops the
        // loop, the run that failed and those after it stay for the next attempt. If Remove fails
        // after a commit, the run is uploaded again later, and the upsert keeps it as one row.
        for (const PlantOutbox::Entry& entry : outbox->Waiting()) {
            PlantRun run;
            try {
                run = ReadRun(entry.fileName);
            } catch (const Exception& error) {
                // Only the last unreadable run's message is kept for the status.
                unreadable = error.Message();
                continue;
            }
            UploadPlantRun(database, run, pause);
            outbox->Remove(entry);
        }
        // Thrown after the loop, so the readable runs have already gone. It becomes an Outbox
        // trouble with a retry, and the connection is kept.
        if (unreadable)
            throw Exception(*unreadable);
        retryDelayMs = 0;
        trouble.reset();
        emit StatusChanged(PlantStatusText(outbox->Count(), trouble));
        if (outbox->Count() == 0)
            emit AllSent();
    } catch (const PlantError& error) {
        // Whatever the connection's state after a failure, a new one is the only sure start.
        ClosePlantDatabase(connectionName);
        connected = false;
        // The problem kind comes from the error itself, so the status can tell an unreachable
        // server from a refused login or a newer schema.
        trouble = PlantTrouble{error.Problem(), error.Reason()};
        emit StatusChanged(PlantStatusText(WaitingCount(), trouble));
        ScheduleRetry();
    } catch (const Exception& error) {
        trouble = PlantTrouble{PlantProblem::Outbox, error.Message()};
        emit StatusChanged(PlantStatusText(WaitingCount(), trouble));
        ScheduleRetry();
    }
}

// A failing count must not make the status report fail as well, so it reads as 0.
int PlantSender::WaitingCount() const {
    try {
        return outbox->Count();
    } catch (const Exception&) {
        return 0;
    }
}

void PlantSender::ScheduleRetry() {
    // Example: delays run 1000, 2000, 4000, 8000, 16000 and 32000 ms, then 64000 is capped to
    // 60000, and every later retry waits 60000 until a success resets the delay to 0.
    retryDelayMs = retryDelayMs == 0 ? firstRetryMs : std::min(retryDelayMs * 2, longestRetryMs);
    retryTimer->start(retryDelayMs);
}
