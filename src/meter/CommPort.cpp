/*
 * Wraps one platform serial device in TCommPort and reports every failure as an ECommError that
 * carries an operation number and the system's last error code. Line settings live in a
 * LineSettings value: while the port is closed the setters only store them, and Open pushes them
 * to the device; while it is open each setter applies the change at once and rolls it back if
 * refused. Transfers need Open first, and the port name can only change while the port is closed.
 * Text and Reason look the number up in errorMeanings to decide whether a system error explains
 * it.
 */
#include "meter/CommPort.h"

#include "meter/PortNames.h"
#include "meter/SerialDevice.h"

#include <cstring>

namespace {

// Recommended queue sizes and the time-outs every opened port gets (milliseconds).
constexpr std::uint32_t inputQueueBytes = 64;
constexpr std::uint32_t outputQueueBytes = 32;
constexpr SerialTimeouts portTimeouts{5, 1, 40, 1, 20};

// What each error number means; the usage errors (6, 7) have no system error behind them.
struct ErrorMeaning {
    std::uint8_t number;
    const char* operation;
    bool systemFailure;
};

// MeaningOf searches this table in order; a number not listed, such as 2, gives only "Serial port
// error 2" from Text and the system's text from Reason.
constexpr ErrorMeaning errorMeanings[] = {
    {1, "changing the baud rate", true},
    {3, "changing the stop bits", true},
    {4, "changing the parity", true},
    {5, "changing the data bits", true},
    {6, "the port name cannot change while the port is open", false},
    {7, "the port is not open", false},
    {8, "opening the port", true},
    {9, "writing to the port", true},
    {10, "reading from the port", true},
    {11, "closing the port", true},
    {14, "reading the port's settings", true},
    {15, "applying the port's settings", true},
    {16, "setting the port's queue sizes", true},
    {17, "setting the port's time-outs", true},
    {18, "counting the bytes waiting at the port", true},
};

} // namespace

// The system code is taken when the error is built, so each raise site builds it right after the
// failing call, before anything else can change the system's last error.
ECommError::ECommError(std::uint8_t errorNumber)
    : ErrorNumber(errorNumber), SystemErrorCode(SerialDevice::LastErrorCode()) {}

namespace {

const ErrorMeaning* MeaningOf(std::uint8_t errorNumber) {
    for (const ErrorMeaning& meaning : errorMeanings) {
        if (meaning.number == errorNumber)
            return &meaning;
    }
    return nullptr;
}

} // namespace

// Error 7 gives "Serial port error 7: the port is not open"; error 8 gives "Serial port error 8
// (opening the port): " followed by Reason, the system's text.
std::string ECommError::Text() const {
    const std::string text = "Serial port error " + std::to_string(ErrorNumber);
    const ErrorMeaning* meaning = MeaningOf(ErrorNumber);
    if (meaning == nullptr)
        return text;
    if (!meaning->systemFailure)
        return text + ": " + meaning->operation;
    return text + " (" + meaning->operation + "): " + Reason();
}

// Usage errors give their table text; system failures and unlisted numbers give the system's text
// for the stored code.
std::string ECommError::Reason() const {
    const ErrorMeaning* meaning = MeaningOf(ErrorNumber);
    if (meaning != nullptr && !meaning->systemFailure)
        return meaning->operation;
    return SerialDevice::ErrorText(SystemErrorCode);
}

TCommPort::TCommPort() = default;

TCommPort::~TCommPort() {
    // Nobody is left to tell about a port that refuses to close.
    try {
        Close();
    } catch (const ECommError&) {
    }
}

void TCommPort::Open() {
    if (open)
        return;
    const LineSettings kept = settings;
    // The port name is passed through the device map before opening, so a mapped "COM<n>" opens
    // its device; a null device means nothing was opened and raises 8 directly.
    device = SerialDevice::Open(ResolvePortDevice(portName, deviceMap));
    if (!device)
        throw ECommError(8);
    // From here a failure goes through FailOpen, which drops the device and leaves open false, so
    // a later Open starts again from scratch.
    if (!device->ReadState())
        FailOpen(14);
    if (!device->ApplyLine(kept.BaudRate, kept.ByteSize, kept.Parity, kept.StopBits))
        FailOpen(15);
    if (!device->SetQueueSizes(inputQueueBytes, outputQueueBytes))
        FailOpen(16);
    if (!device->SetTimeouts(portTimeouts))
        FailOpen(17);
    // The flag is set only after every step has succeeded, so a half-opened port never counts as
    // open.
    open = true;
}

void TCommPort::FailOpen(std::uint8_t errorNumber) {
    // The error is built before reset so that it carries the failing call's system code, not one
    // left by releasing the device.
    const ECommError error(errorNumber);
    device.reset();
    throw error;
}

void TCommPort::Close() {
    if (!open)
        return;
    if (!device->Close())
        throw ECommError(11);
    device.reset();
    open = false;
}

bool TCommPort::IsOpen() const {
    return open;
}

void TCommPort::SetPortName(const std::string& name) {
    // Refused while open so that the stored name always matches the device actually open.
    if (open)
        throw ECommError(6);
    portName = name;
}

const std::string& TCommPort::PortName() const {
    return portName;
}

void TCommPort::SetDeviceMap(std::map<std::string, std::string> comNameToDevice) {
    deviceMap = std::move(comNameToDevice);
}

void TCommPort::ApplyOrRestore(const LineSettings& previous, std::uint8_t errorNumber) {
    // While the port is closed the new value is only stored and reaches the device at the next
    // Open.
    if (!open)
        return;
    if (!device->ApplyLine(settings.BaudRate, settings.ByteSize, settings.Parity, settings.StopBits)) {
        const ECommError error(errorNumber);
        // Rolling back keeps the stored settings equal to what the device last accepted: a refused
        // SetBaud(19200) raises 1 and Baud() still returns the old rate.
        settings = previous;
        throw error;
    }
}

void TCommPort::SetBaud(std::int32_t baud) {
    const LineSettings previous = settings;
    settings.BaudRate = static_cast<std::uint32_t>(baud);
    ApplyOrRestore(previous, 1);
}

void TCommPort::SetDataBits(std::uint8_t dataBits) {
    const LineSettings previous = settings;
    settings.ByteSize = dataBits;
    ApplyOrRestore(previous, 5);
}

void TCommPort::SetParityMode(std::uint8_t parity) {
    const LineSettings previous = settings;
    settings.Parity = parity;
    ApplyOrRestore(previous, 4);
}

void TCommPort::SetStopBitsMode(std::uint8_t stopBits) {
    const LineSettings previous = settings;
    settings.StopBits = stopBits;
    ApplyOrRestore(previous, 3);
}

std::uint32_t TCommPort::Baud() const {
    return settings.BaudRate;
}

std::uint8_t TCommPort::DataBits() const {
    return settings.ByteSize;
}

std::uint8_t TCommPort::ParityMode() const {
    return settings.Parity;
}

std::uint8_t TCommPort::StopBitsMode() const {
    return settings.StopBits;
}

void TCommPort::WriteData(const void* buffer, std::int32_t length) {
    if (!open)
        throw ECommError(7);
    // A negative length is nothing to write, never a huge unsigned one.
    if (length <= 0 || buffer == nullptr)
        return;
    if (!device->Write(buffer, static_cast<std::uint32_t>(length)))
        throw ECommError(9);
}

void TCommPort::WriteText(const char* text) {
    if (!open)
        throw ECommError(7);
    // A null text is written as an empty one; the terminating zero is never sent.
    const char* bytes = (text != nullptr) ? text : "";
    if (!device->Write(bytes, static_cast<std::uint32_t>(std::strlen(bytes))))
        throw ECommError(9);
}

std::uint32_t TCommPort::ReadData(void* buffer, std::uint32_t length) {
    if (!open)
        throw ECommError(7);
    std::uint32_t received = 0;
    if (!device->Read(buffer, length, received))
        throw ECommError(10);
    // The zero byte goes in only when room is left: with length 10, 3 bytes received put a zero at
    // index 3, while 10 received leave the buffer without one, so the buffer must hold length
    // bytes.
    if (received < length)
        static_cast<char*>(buffer)[received] = '\0';
    return received;
}

std::uint32_t TCommPort::InputCount() {
    if (!open)
        throw ECommError(7);
    std::uint32_t count = 0;
    // A hung-up line fails the count as a failed read: the exchange that meets it reports it.
    if (!device->InputCount(count))
        throw ECommError(device->HungUp() ? 10 : 18);
    return count;
}
