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
// The library's error for an errno value: the code and text of the library for the causes that mean
// one of them, otherwise "I/O error <n>" with the errno value itself.
EInOutError InOutErrorFromErrno(int err);
[[noreturn]] void RaiseInOutError(int code);
[[noreturn]] void RaiseInOutErrorFromErrno(int err);

// Absolute form of a path, as the library's file-open error names it.
AnsiString ExpandFileName(const AnsiString& name);

// Reads fixed-size records from a file opened read-only. A name that is not a regular file (a pipe, a
// device, a socket) holds no records: its end test is true and its reads fail as past the end, instead
// of waiting for a writer.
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
    bool regular_ = true;
};

// Writes a new file next to the target and puts it in place of the target only on Commit, so a failure
// leaves any former file as it was. The new file keeps the former one's owner, group and permissions, and
// a link to the target keeps pointing at it. A read-only target refuses the write like an in-place
// rewrite would; a pipe or a device node is never replaced. A writable file in a folder the user may not
// write, or one whose owner the user cannot keep, is rewritten in place; its former bytes are kept in
// memory and put back when the write fails or is not committed.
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
    void OpenInPlace();

    int fd_ = -1;
    std::string target_;  // names in the file system's encoding
    std::string temp_;
    std::string buffer_;
    bool inPlace_ = false;
    bool touched_ = false;  // in place: bytes of the former file were overwritten
    std::string former_;    // in place: the former content
};
