/*
 * Builds the port list from Qt's serial port module. Each available port becomes one ListedPort:
 * its system path is encoded with the file system's encoding, its device name is derived from that
 * path, and its other texts are converted to UTF-8 strings.
 */
#include "app/meter/SerialPortList.h"

#include "meter/StablePortName.h"

#include <QFile>
#include <QSerialPortInfo>
#include <QString>

namespace {

std::string Text(const QString& text) {
    return text.toUtf8().toStdString();
}

std::string HexId(quint16 id) {
    // Gives four lowercase hex digits, padded with zeros: an id of 1027 becomes "0403".
    return Text(QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')));
}

} // namespace

std::vector<ListedPort> ListSerialPorts() {
    std::vector<ListedPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        ListedPort port;
        port.SystemName = QFile::encodeName(info.systemLocation()).toStdString();
        port.Device = StableDeviceName(port.SystemName);
        port.Description = Text(info.description());
        port.Manufacturer = Text(info.manufacturer());
        port.SerialNumber = Text(info.serialNumber());
        // VidPid stays empty unless both ids are known.
        if (info.hasVendorIdentifier() && info.hasProductIdentifier())
            port.VidPid = HexId(info.vendorIdentifier()) + ":" + HexId(info.productIdentifier());
        ports.push_back(port);
    }
    return ports;
}
