/*
 * Implements SerialDevice on Windows over one synchronous file handle. Open resolves COM names
 * through DevicePath and opens the port exclusively; ReadState caches the port's DCB, which
 * ApplyLine copies and changes in only the four line fields, so ReadState must run before
 * ApplyLine. Time-outs map field by field onto COMMTIMEOUTS, and reads and writes leave all
 * waiting to them. Every failure returns false, and GetLastError then gives the code that
 * ErrorText turns into words.
 */
#include "meter/SerialDevice.h"

#include "base/SystemMessage.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstring>

std::string DevicePath(const std::string& path) {
    // The prefix is compared without regard to case and must be followed only by digits: COM12
    // becomes \\.\COM12, while COM or COMx stay as given.
    const bool comName = path.size() > 3 && _strnicmp(path.c_str(), "COM", 3) == 0 &&
                         path.find_first_not_of("0123456789", 3) == std::string::npos;
    return comName ? "\\\\.\\" + path : path;
}

struct SerialDevice::Native {
    HANDLE handle = INVALID_HANDLE_VALUE;
    DCB state{};
};

SerialDevice::SerialDevice(std::unique_ptr<Native> nativeDevice) : native(std::move(nativeDevice)) {}

SerialDevice::~SerialDevice() {
    Close();
}

std::unique_ptr<SerialDevice> SerialDevice::Open(const std::string& path) {
    // Share mode 0 makes the port exclusive; no overlapped flag keeps every call synchronous.
    const HANDLE handle = CreateFileA(DevicePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    auto native = std::make_unique<Native>();
    native->handle = handle;
    // DCBlength must hold the structure size before GetCommState fills it; ReadState sets it again
    // on each call.
    native->state.DCBlength = sizeof(DCB);
    return std::unique_ptr<SerialDevice>(new SerialDevice(std::move(native)));
}

bool SerialDevice::ReadState() {
    native->state.DCBlength = sizeof(DCB);
    return GetCommState(native->handle, &native->state) != FALSE;
}

bool SerialDevice::ApplyLine(std::uint32_t baudRate, std::uint8_t byteSize, std::uint8_t parity,
                             std::uint8_t stopBits) {
    // Every other field (flow control, modem lines, parity checking, special characters)
    // stays as the port reported it.
    DCB line = native->state;
    // The parity and stop-bit numbers go straight into the DCB, whose codes the header's numbering
    // follows; nothing is checked here, so SetCommState decides what it accepts.
    line.BaudRate = baudRate;
    line.ByteSize = byteSize;
    line.Parity = parity;
    line.StopBits = stopBits;
    return SetCommState(native->handle, &line) != FALSE;
}

bool SerialDevice::SetQueueSizes(std::uint32_t inputBytes, std::uint32_t outputBytes) {
    // The sizes are passed through as a recommendation to the driver.
    return SetupComm(native->handle, inputBytes, outputBytes) != FALSE;
}

bool SerialDevice::SetTimeouts(const SerialTimeouts& timeouts) {
    COMMTIMEOUTS platform{};
    platform.ReadIntervalTimeout = timeouts.ReadInterval;
    platform.ReadTotalTimeoutMultiplier = timeouts.ReadTotalPerByte;
    platform.ReadTotalTimeoutConstant = timeouts.ReadTotalConstant;
    platform.WriteTotalTimeoutMultiplier = timeouts.WriteTotalPerByte;
    platform.WriteTotalTimeoutConstant = timeouts.WriteTotalConstant;
    return SetCommTimeouts(native->handle, &platform) != FALSE;
}

bool SerialDevice::Write(const void* data, std::uint32_t length) {
    DWORD written = 0;
    // The count written is not looked at: with a write time-out, WriteFile can succeed having sent
    // fewer bytes, which the header lets pass as dropped.
    return WriteFile(native->handle, data, length, &written, nullptr) != FALSE;
}

bool SerialDevice::Read(void* buffer, std::uint32_t length, std::uint32_t& received) {
    DWORD count = 0;
    const BOOL ok = ReadFile(native->handle, buffer, length, &count, nullptr);
    // A read that times out succeeds with fewer bytes than asked, so received is what tells the
    // caller how much arrived.
    received = count;
    return ok != FALSE;
}

bool SerialDevice::InputCount(std::uint32_t& count) {
    DWORD errors = 0;
    COMSTAT status{};
    if (ClearCommError(native->handle, &errors, &status) == FALSE)
        return false;
    // ClearCommError both reports the input queue length and clears the port's error flags, as the
    // header promises for InputCount.
    count = status.cbInQue;
    return true;
}

// A removed device makes the calls themselves fail; there is no hang-up to see apart from that.
bool SerialDevice::HungUp() {
    return false;
}

bool SerialDevice::Close() {
    if (native->handle == INVALID_HANDLE_VALUE)
        return true;
    const HANDLE handle = native->handle;
    native->handle = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) != FALSE;
}

std::uint32_t SerialDevice::LastErrorCode() {
    // Must be read right after the failing call, before another system call replaces the code.
    return GetLastError();
}

std::string SerialDevice::ErrorText(std::uint32_t code) {
    return SystemMessage(code);
}
