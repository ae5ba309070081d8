#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>

class RunCatalogue;

// Notices changes that another connection made to the catalogue (the worker, or "--tag" and "--runs"
// in another process) by polling the database's data version, a cheap read, and says Changed once
// per change so that a list can read its page again.
class CatalogueWatch : public QObject {
    Q_OBJECT
public:
    CatalogueWatch(RunCatalogue& catalogue, int intervalMs = 1000, QObject* parent = nullptr);

signals:
    void Changed();

private:
    void Poll();

    RunCatalogue& catalogue;
    QTimer timer;
    std::int64_t lastVersion = 0;
};
