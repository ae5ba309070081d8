#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SerialDevice;

// The serial port's error: which operation failed and how (ErrorNumber), and the
// system's last-error code at the time. Deliberately not part of the Exception family.
struct ECommError {
    explicit ECommError(std::uint8_t errorNumber);

    std::uint8_t ErrorNumber;
    std::uint32_t SystemErrorCode;

    // "Serial port error 8 (opening the port): <system error text>" for the error box.
    std::string Text() const;
    // Why it failed, in the system's words ("No such file or directory"), or what was
    // wrong for the errors that have no system error behind them ("the port is not open").
    std::string Reason() const;
};

// The meter's unit address, passed to every meter operation.
constexpr std::uint8_t MeterAddress = 1;

// One serial port of the platform, plus the meter protocol spoken over it.
class TCommPort {
public:
    TCommPort();
    ~TCommPort();
    TCommPort(const TCommPort&) = delete;
    TCommPort& operator=(const TCommPort&) = delete;

    void Open();
    void Close();
    bool IsOpen() const;

    void SetPortName(const std::string& name);
    const std::string& PortName() const;
    // "COM<n>" names that the [Ports] section of the settings file maps to devices.
    void SetDeviceMap(std::map<std::string, std::string> comNameToDevice);

    void SetBaud(std::int32_t baud);
    void SetDataBits(std::uint8_t dataBits);
    void SetParityMode(std::uint8_t parity);     // 0 none, 1 odd, 2 even, 3 mark, 4 space
    void SetStopBitsMode(std::uint8_t stopBits); // 0 one, 1 one and a half, 2 two
    std::uint32_t Baud() const;
    std::uint8_t DataBits() const;
    std::uint8_t ParityMode() const;
    std::uint8_t StopBitsMode() const;

    // Every transfer raises 7 on a closed port. A write that its time-out cuts short is not
    // reported. A read shorter than length stores a zero byte right after the data.
    void WriteData(const void* buffer, std::int32_t length);
    void WriteText(const char* text);
    std::uint32_t ReadData(void* buffer, std::uint32_t length);
    std::uint32_t InputCount();

    // Meter protocol: each is one request, a fixed wait, and every byte then waiting as the
    // reply. False when the meter refused or gave no usable answer; a poll stores its value
    // only on a data reply that holds its whole data field. The segment writes format their
    // text first and raise EConvertError / ERangeError (naming the text) before anything is sent.
    bool SetRunState(bool run, std::uint8_t address);
    bool ReadRunState(std::int32_t& value, std::uint8_t address);
    bool ReadPv1(std::int32_t& value, std::uint8_t address);
    bool ReadPv2(std::int32_t& value, std::uint8_t address);
    // The line 1 poll's reply as it came, unjudged: a probe tells silence from a foreign answer.
    std::vector<std::uint8_t> PollPv1Reply(std::uint8_t address);
    bool ReadSegmentRate(std::int32_t& value, std::uint8_t address, std::uint8_t segment);
    bool ReadSegmentLevel(std::int32_t& value, std::uint8_t address, std::uint8_t segment);
    bool ReadSegmentTime(std::int32_t& value, std::uint8_t address, std::uint8_t segment);
    bool WriteSegmentRate(const std::string& text, std::uint8_t address, std::uint8_t segment);
    bool WriteSegmentLevel(const std::string& text, std::uint8_t address, std::uint8_t segment);
    bool WriteSegmentTime(const std::string& text, std::uint8_t address, std::uint8_t segment);

private:
    // Line settings kept while closed, applied at Open (the platform's control block).
    struct LineSettings {
        std::uint32_t BaudRate = 4800;
        std::uint8_t ByteSize = 7;
        std::uint8_t Parity = 0;
        std::uint8_t StopBits = 0;
    };

    // Applies the changed settings to an open port; on refusal puts previous back and raises errorNumber.
    void ApplyOrRestore(const LineSettings& previous, std::uint8_t errorNumber);
    // Closes what Open has opened so far and raises errorNumber with the failure's system error.
    [[noreturn]] void FailOpen(std::uint8_t errorNumber);

    bool open = false;
    std::string portName = "COM1";
    std::map<std::string, std::string> deviceMap;
    LineSettings settings;
    std::unique_ptr<SerialDevice> device;
};
