#pragma once

#include <stdexcept>
#include <string>

// The program's exception family. Every error that the window shows in its error
// box is an Exception (or the serial port's ECommError, which stands apart).
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A text that should be a number is not one.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A value lies outside what its field can hold.
class ERangeError : public Exception {
public:
    using Exception::Exception;
};

// A file could not be created, opened, read or written; the message names the path.
class EFileError : public Exception {
public:
    using Exception::Exception;
};

// A settings file key could not be written ("Unable to write to <path>").
class EIniFileError : public Exception {
public:
    using Exception::Exception;
};

// Printing the chart failed.
class EPrintError : public Exception {
public:
    using Exception::Exception;
};
