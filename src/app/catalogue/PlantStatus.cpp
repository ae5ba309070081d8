/*
 * Turns the count of waiting runs and the last attempt's trouble into the translated text of the
 * status line.
 */
#include "app/catalogue/PlantStatus.h"

#include <QCoreApplication>

namespace {

QString ProblemWords(PlantProblem problem) {
    switch (problem) {
    case PlantProblem::Unreachable:
        return QCoreApplication::translate("PlantStatus", "server unreachable");
    case PlantProblem::LoginRefused:
        return QCoreApplication::translate("PlantStatus", "login refused");
    case PlantProblem::Refused:
        return QCoreApplication::translate("PlantStatus", "server refused");
    case PlantProblem::NewerSchema:
        return QCoreApplication::translate("PlantStatus", "newer schema");
    case PlantProblem::Outbox:
        return QCoreApplication::translate("PlantStatus", "outbox");
    }
    // Reached only for a value outside the listed cases; the words are then empty.
    return {};
}

} // namespace

QString PlantStatusText(int waiting, const std::optional<PlantTrouble>& trouble) {
    // An empty text clears the status section.
    if (waiting == 0 && !trouble)
        return {};
    // Exactly one waiting run takes the singular text; 0 runs with trouble read "0 runs waiting".
    QString text =
        waiting == 1
            ? QCoreApplication::translate("PlantStatus", "Plant catalogue: 1 run waiting")
            : QCoreApplication::translate("PlantStatus", "Plant catalogue: %1 runs waiting").arg(waiting);
    // Example: 3 waiting and Unreachable with reason "timeout" give "Plant catalogue: 3 runs
    // waiting (server unreachable: timeout)".
    if (trouble)
        text +=
            QString(" (%1: %2)").arg(ProblemWords(trouble->problem), QString::fromStdString(trouble->reason));
    return text;
}
