#pragma once

#include <cstdint>
#include <memory>
#include <string>

#ifndef _WIN32
#include <termios.h>
#endif

// Time-outs of reads and writes, in milliseconds, with the meaning the port's users expect:
// a read ends when more than ReadInterval passes between two bytes, or when
// ReadTotalConstant + ReadTotalPerByte * requested bytes have passed; a write gives up
// after WriteTotalConstant + WriteTotalPerByte * bytes.
struct SerialTimeouts {
    std::uint32_t ReadInterval = 0;
    std::uint32_t ReadTotalPerByte = 0;
    std::uint32_t ReadTotalConstant = 0;
    std::uint32_t WriteTotalPerByte = 0;
    std::uint32_t WriteTotalConstant = 0;
};

// The thin platform layer under TCommPort: one opened serial device. Every operation
// reports failure by returning false; LastErrorCode then tells why.
class SerialDevice {
public:
    // Opens the device at path for reading and writing, exclusively: a device that is
    // missing, or already opened by this or another process, gives null.
    static std::unique_ptr<SerialDevice> Open(const std::string& path);

    // Closes the device if Close has not (errors are not reported here).
    ~SerialDevice();
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;

    // Reads the device's whole current line state; ApplyLine starts from it.
    bool ReadState();
    // Applies the state read by ReadState with the four line settings put in
    // (parity: 0 none, 1 odd, 2 even, 3 mark, 4 space; stop bits: 0 one, 1 one and a half, 2 two).
    bool ApplyLine(std::uint32_t baudRate, std::uint8_t byteSize, std::uint8_t parity, std::uint8_t stopBits);
    bool SetQueueSizes(std::uint32_t inputBytes, std::uint32_t outputBytes);
    bool SetTimeouts(const SerialTimeouts& timeouts);

    // Bytes that the write time-out leaves unsent are dropped without a failure; a line that
    // hangs up fails the write.
    bool Write(const void* data, std::uint32_t length);
    // Fails on a line that has hung up (see HungUp), also with nothing to read.
    bool Read(void* buffer, std::uint32_t length, std::uint32_t& received);
    // Bytes waiting in the input queue; also clears any line-error condition. Fails on a line
    // that has hung up.
    bool InputCount(std::uint32_t& count);
    // True once the far end has gone (an adapter pulled, the other end of a pseudo-terminal
    // closed): the device reports a hang-up or an error condition, or reported bytes to read
    // and then gave none.
    bool HungUp();
    // After a failed Close the handle is gone all the same, so a later Close succeeds.
    bool Close();

    static std::uint32_t LastErrorCode();
    static std::string ErrorText(std::uint32_t code);

private:
    struct Native;
    explicit SerialDevice(std::unique_ptr<Native> native);

    std::unique_ptr<Native> native;
};

#ifdef _WIN32
// The name that opens the device: a "COM<n>" name in the device namespace, as \\.\COM<n>, since
// Windows finds only COM1 to COM9 by their bare names; any other path as given.
std::string DevicePath(const std::string& path);
#else
// Puts the four line settings into line, in raw mode (no echo, no translation, no signals,
// reads that never wait by themselves) without flow control and with the receiver on.
// False when termios cannot express them: an unknown baud rate, data bits other than 5 to
// 8, parity above 4, one and a half stop bits without five data bits or two with five.
bool MakeRawLine(termios& line, std::uint32_t baudRate, std::uint8_t byteSize, std::uint8_t parity,
                 std::uint8_t stopBits);
#endif
