#include "app/catalogue/CatalogueWatch.h"

#include "app/catalogue/RunCatalogue.h"
#include "base/Exception.h"

CatalogueWatch::CatalogueWatch(RunCatalogue& catalogue, int intervalMs, QObject* parent)
    : QObject(parent), catalogue(catalogue), lastVersion(catalogue.DataVersion()) {
    connect(&timer, &QTimer::timeout, this, &CatalogueWatch::Poll);
    timer.start(intervalMs);
}

void CatalogueWatch::Poll() {
    std::int64_t version = lastVersion;
    try {
        version = catalogue.DataVersion();
    } catch (const Exception&) {
        // A busy or vanished file is looked at again at the next poll.
        return;
    }
    if (version == lastVersion)
        return;
    lastVersion = version;
    emit Changed();
}
