/*
 * Decides at start-up whether to offer the port dialog and asks the user. IsFirstInstalledStart
 * and MeterMissing are the tests, and AskToChoosePort words its question by whether the port
 * opened or not.
 */
#include "app/window/PortOffer.h"

#include "app/window/ErrorBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// "COM1 (/dev/ttyS0)", or the name alone before a device was looked up.
QString PortText(const PortFacts& port) {
    const QString name = QString::fromStdString(port.PortName);
    return port.Device.empty() ? name
                               : name + QStringLiteral(" (") + QString::fromStdString(port.Device) + ')';
}

} // namespace

bool IsFirstInstalledStart(const AppFiles& files) {
    // This is true only while the settings file does not exist, so once it is written, later
    // starts no longer count as first.
    return files.InUserFolder && !QFileInfo::exists(QString::fromStdString(files.SettingsFile));
}

bool MeterMissing(const PortFacts& port) {
    // A port that opened but gave any answer other than Answers counts as missing as well.
    return !port.Connected || port.Answer != MeterAnswer::Answers;
}

bool AskToChoosePort(const PortFacts& port, QWidget* parent) {
    const QString what =
        port.Connected
            ? QCoreApplication::translate("PortOffer", "No meter answered on %1.").arg(PortText(port))
            : QCoreApplication::translate("PortOffer", "%1 could not be opened: %2.")
                  .arg(PortText(port), QString::fromStdString(port.Failure));
    const QString question = QCoreApplication::translate(
        "PortOffer", "Choose the meter's port now? The port dialog lists the serial "
                     "ports and finds the one the meter answers on.");
    // Yes is the default button, so pressing Enter accepts the offer.
    return QMessageBox::question(parent, ApplicationTitle, what + QStringLiteral("\n\n") + question,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}
