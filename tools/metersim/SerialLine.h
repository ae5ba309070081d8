#pragma once

#include <string>

// The simulator's end of the serial line: the master of a pseudo-terminal whose slave is reachable
// through a symbolic link, or a real serial device. Reads and writes never block.
class SerialLine {
public:
    // Creates the pseudo-terminal and links its slave at linkPath (an existing link is replaced).
    static SerialLine PseudoTerminal(const std::string& linkPath);
    // Opens a real serial device and sets it to 9600 baud, 7 data bits, even parity, one stop bit, raw.
    static SerialLine Device(const std::string& path);

    SerialLine(SerialLine&& other) noexcept;
    SerialLine& operator=(SerialLine&&) = delete;
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;
    // Closes the line and removes the link if it still points at this line's slave.
    ~SerialLine();

    int Descriptor() const { return fd; }
    // The path the program opens: the link or the device.
    const std::string& Path() const { return path; }

private:
    SerialLine() = default;

    int fd = -1;
    int heldSlave = -1;
    std::string path;
    std::string slaveName; // set when path is our link
};
