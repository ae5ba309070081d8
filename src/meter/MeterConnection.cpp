/*
 * Drives a TCommPort for the meter. Open reads the device map from the supplied source, hands it
 * and the meter's fixed line settings to the port, opens it and sends a carriage return; an
 * ECommError on the way goes through Lose, which stores a failure text and closes the port before
 * the error is raised again. TryReopen and Switch wrap Open so callers get a bool and find the
 * reason in Failure. Heard records whether the meter replied since the last opening.
 */
#include "meter/MeterConnection.h"

#include "base/Exception.h"
#include "meter/CommPort.h"
#include "meter/PortAccess.h"
#include "meter/PortNames.h"

MeterConnection::MeterConnection(TCommPort& port, std::string portName, DeviceMapSource deviceMap)
    : port(port), portName(std::move(portName)), deviceMap(std::move(deviceMap)) {}

void MeterConnection::Open() {
    if (port.IsOpen())
        return;
    // The map is read before the port is touched; if the source throws, the port stays closed, and
    // TryReopen keeps that exception's message as the failure.
    lastDeviceMap = deviceMap();
    port.SetDeviceMap(*lastDeviceMap);
    port.SetPortName(portName);
    // Open has returned early on an open port, so these setters only store the values and the port
    // applies them all when it opens.
    port.SetBaud(9600);
    port.SetParityMode(2);
    port.SetDataBits(7);
    port.SetStopBitsMode(0);
    try {
        port.Open();
        port.WriteText("\r");
    } catch (const ECommError& error) {
        Lose(error);
        throw;
    }
    // The failure text and the answer state are reset only after a successful opening.
    failure.clear();
    answer = MeterAnswer::NotYet;
}

void MeterConnection::Heard(bool answered) {
    answer = answered ? MeterAnswer::Answers : MeterAnswer::Silent;
}

void MeterConnection::Lose(const ECommError& error) {
    // A refused opening also tells the way out: the group to join, or who holds the port.
    constexpr std::uint8_t openingFailed = 8;
    failure = error.ErrorNumber == openingFailed ? DescribeOpenFailure(Device(), error.SystemErrorCode)
                                                 : error.Reason();
    CloseAnyway();
}

void MeterConnection::CloseAnyway() {
    try {
        port.Close();
    } catch (const ECommError&) {
        // The device is let go of even when closing it fails, so this second close succeeds.
        port.Close();
    }
}

bool MeterConnection::Switch() {
    CloseAnyway();
    return TryReopen();
}

bool MeterConnection::TryReopen() {
    try {
        Open();
    } catch (const ECommError&) {
    } catch (const Exception& error) {
        failure = error.Message();
    }
    return Connected();
}

bool MeterConnection::Connected() const {
    return port.IsOpen();
}

std::string MeterConnection::Device() const {
    return lastDeviceMap ? ResolvePortDevice(portName, *lastDeviceMap) : std::string();
}
