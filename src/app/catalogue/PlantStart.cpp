/*
 * Reads the plant catalogue's address from the settings file and, when one is set, builds the
 * catalogue and ties its sender's status text to the given status-line label. A settings error is
 * shown on the label and yields no catalogue, as an absent setting does.
 */
#include "app/catalogue/PlantStart.h"

#include "base/IniFile.h"
#include "catalogue/PlantAddress.h"

#include <QCoreApplication>
#include <QLabel>

std::unique_ptr<PlantCatalogue> StartPlantCatalogue(const std::string& settingsFile,
                                                    const std::string& runsFolder, QLabel* statusSection) {
    std::optional<PlantAddress> address;
    try {
        address = ReadPlantAddress(IniFile(settingsFile));
    } catch (const Exception& error) {
        statusSection->setText(QCoreApplication::translate("PlantStatus", "Plant catalogue off: %1")
                                   .arg(QString::fromStdString(error.Message())));
        statusSection->setToolTip(statusSection->text());
        return nullptr;
    }
    // No setting: no catalogue, and the label is left as it is.
    if (!address)
        return nullptr;
    auto catalogue = std::make_unique<PlantCatalogue>(*address, CatalogueSourcesOf(runsFolder, settingsFile));
    // With the label as context object, the lambda runs on the label's thread, and the connection
    // ends when the label is destroyed.
    QObject::connect(catalogue->Sender(), &PlantSender::StatusChanged, statusSection,
                     [statusSection](const QString& text) {
                         statusSection->setText(text);
                         statusSection->setToolTip(text);
                     });
    return catalogue;
}
