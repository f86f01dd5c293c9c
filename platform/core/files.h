// Run-time library file access: existence tests, typed-file records and text-file lines.
// Failures raise EInOutError with the library's codes and texts; every file is closed on every path.
#pragma once

#include <cstddef>
#include <string>

#include "ansi_string.h"
#include "exceptions.h"

// True for an existing file that is not a folder.
bool FileExists(const AnsiString& name);

// The library's text for an I/O error code: 2 "File not found", 5 "File access denied", ...
AnsiString InOutErrorText(int code);
// Maps an errno value to the library's I/O error code.
int InOutErrorCodeFromErrno(int err);
[[noreturn]] void RaiseInOutError(int code);
[[noreturn]] void RaiseInOutErrorFromErrno(int err);

// Absolute form of a path, as the library's file-open error names it.
AnsiString ExpandFileName(const AnsiString& name);

// Reads fixed-size records from a file opened read-only.
class TypedFileReader {
public:
    TypedFileReader() = default;
    ~TypedFileReader();
    TypedFileReader(const TypedFileReader&) = delete;
    TypedFileReader& operator=(const TypedFileReader&) = delete;

    void Reset(const AnsiString& name);    // open for reading
    void Read(void* record, size_t size);  // whole record or code 100
    // True when no whole record of that size remains: the position in whole records has reached the
    // file size in whole records, so a partial record at the end counts as none.
    bool Eof(size_t recordSize) const;
    void Close();  // closes; errors raise
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Writes a new file next to the target and puts it in place of the target only on Commit, so a failure
// leaves any former file as it was. A read-only target refuses the write like an in-place rewrite would.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();  // discards an uncommitted file
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Rewrite(const AnsiString& name);  // create for writing
    void Write(const void* data, size_t size);
    void Write(std::string_view s) { Write(s.data(), s.size()); }
    // A text line followed by CR LF, the line end of the files this program exchanges.
    void WriteLine(std::string_view line);
    void Commit();  // flush, close and replace the target
    bool IsOpen() const { return fd_ >= 0; }

private:
    void Flush();
    void Discard() noexcept;

    int fd_ = -1;
    std::string target_;
    std::string temp_;
    std::string buffer_;
};
