// The library's exception classes; their message is the text the default error handler shows.
#pragma once

#include <exception>

#include "ansi_string.h"

class Exception : public std::exception {
public:
    explicit Exception(AnsiString message) : message_(std::move(message)) {}
    const AnsiString& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    AnsiString message_;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Failed file operation of the run-time library, with its numeric code (2, 3, 4, 5, 100, 101, 106, ...).
class EInOutError : public Exception {
public:
    EInOutError(int code, AnsiString message) : Exception(std::move(message)), errorCode_(code) {}
    int ErrorCode() const { return errorCode_; }

private:
    int errorCode_;
};

class EStreamError : public Exception {
public:
    using Exception::Exception;
};

// A file could not be opened by a stream or a loader: "Cannot open file "<path>". <reason>".
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A value that a control refuses ("TProgressBar property out of range").
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

// A form description that cannot be read.
class EReadError : public Exception {
public:
    using Exception::Exception;
};

// The silent exception: it unwinds the handler that raised it, and the default handler shows nothing.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

// The printer cannot take a job ("There is no default printer currently selected").
class EPrinter : public Exception {
public:
    using Exception::Exception;
};
