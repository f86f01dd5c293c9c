// File access of the run-time library on POSIX calls, so that every failure has its errno and maps to
// the library's I/O error codes.
#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "file_names.h"
#include "sysutils.h"

namespace {

constexpr int kFileNotOpen = 103;
constexpr size_t kWriteBufferSize = size_t{1} << 20;

void WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            RaiseInOutErrorFromErrno(errno);
        }
        if (n == 0) RaiseInOutErrorFromErrno(ENOSPC);
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// Name for the file written next to the target; the caller creates it with O_EXCL and retries on EEXIST.
// It is short whatever the target's name, so any name the folder can hold can be saved over.
std::string TempNameFor(const std::string& target) {
    static std::atomic<uint64_t> counter{0};
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    uint64_t seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    seed ^= (static_cast<uint64_t>(::getpid()) << 32) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    const std::string folder = std::filesystem::path(target).parent_path();
    std::string name = (folder.empty() ? std::string() : folder + "/") + ".~quorvel-";
    for (int i = 0; i < 6; ++i) {
        seed ^= seed >> 33;
        seed *= 0xFF51AFD7ED558CCDull;
        seed ^= seed >> 29;
        name.push_back(kAlphabet[seed % (sizeof(kAlphabet) - 1)]);
    }
    name += ".tmp";
    return name;
}

// The file a name stands for once its symbolic links are followed, so that a link keeps pointing at the
// saved file; a link to a file not made yet names the file to create. Anything else stays as it is.
std::string FollowLinks(std::string name) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        if (char* real = ::realpath(name.c_str(), nullptr)) {
            name = real;
            std::free(real);
            break;
        }
        if (errno != ENOENT) break;
        std::error_code error;
        std::filesystem::path next = std::filesystem::read_symlink(name, error);
        if (error) break;
        if (next.is_relative()) next = std::filesystem::path(name).parent_path() / next;
        name = next.string();
    }
    return name;
}

// Makes a rename-over durable; a folder that cannot be synced does not undo the save.
void SyncFolderOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool FileExists(const AnsiString& name) {
    struct stat st;
    return ::stat(SystemFileName(name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

AnsiString InOutErrorText(int code) {
    switch (code) {
        case 2:
            return "File not found";
        case 3:
            return "Invalid filename";
        case 4:
            return "Too many open files";
        case 5:
            return "File access denied";
        case 100:
            return "Read beyond end of file";
        case 101:
            return "Disk full";
        case 106:
            return "Invalid numeric input";
        default:
            return "I/O error " + IntToStr(code);
    }
}

EInOutError InOutErrorFromErrno(int err) {
    int code = 0;
    switch (err) {
        case ENOENT:
            code = 2;
            break;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
        case EINVAL:  // with the calls made here: a name the file system refuses (':' on a FAT stick)
            code = 3;
            break;
        case EMFILE:
        case ENFILE:
            code = 4;
            break;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            code = 5;
            break;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            code = 101;
            break;
        default:
            // errno numbers overlap the library's codes (EIO is 5, ENETDOWN 100): never read one as the
            // other.
            return EInOutError(err, "I/O error " + IntToStr(err));
    }
    return EInOutError(code, InOutErrorText(code));
}

void RaiseInOutError(int code) { throw EInOutError(code, InOutErrorText(code)); }

void RaiseInOutErrorFromErrno(int err) { throw InOutErrorFromErrno(err); }

AnsiString ExpandFileName(const AnsiString& name) {
    const std::filesystem::path path = SystemFileName(name);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return AnsiFileNameForMessage((error ? path : absolute).lexically_normal().string());
}

// ---- TypedFileReader ----

TypedFileReader::~TypedFileReader() {
    if (fd_ >= 0) ::close(fd_);
}

void TypedFileReader::Reset(const AnsiString& name) {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    // O_NONBLOCK: opening a pipe or a terminal must not wait for the other end.
    const std::string systemName = SystemFileName(name);
    int fd = ::open(systemName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A socket, or a device without its driver, cannot be opened for reading at all; it holds no
    // records like any other name that is not a file.
    if (fd < 0 && errno == ENXIO) fd = ::open(systemName.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) RaiseInOutErrorFromErrno(errno);
    struct stat st;
    const int err = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (err != 0) {
        ::close(fd);
        RaiseInOutErrorFromErrno(err);
    }
    fd_ = fd;
    regular_ = S_ISREG(st.st_mode);
}

void TypedFileReader::Read(void* record, size_t size) {
    if (fd_ < 0) RaiseInOutError(kFileNotOpen);
    if (!regular_) RaiseInOutError(100);
    auto* out = static_cast<char*>(record);
    while (size > 0) {
        const ssize_t n = ::read(fd_, out, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            RaiseInOutErrorFromErrno(errno);
        }
        if (n == 0) RaiseInOutError(100);
        out += n;
        size -= static_cast<size_t>(n);
    }
}

bool TypedFileReader::Eof(size_t recordSize) const {
    if (fd_ < 0) RaiseInOutError(kFileNotOpen);
    if (!regular_) return true;  // no records, and a pipe has no position to ask for
    struct stat st;
    if (::fstat(fd_, &st) != 0) RaiseInOutErrorFromErrno(errno);
    const off_t position = ::lseek(fd_, 0, SEEK_CUR);
    if (position < 0) RaiseInOutErrorFromErrno(errno);
    const auto size = static_cast<uint64_t>(st.st_size);
    return static_cast<uint64_t>(position) / recordSize >= size / recordSize;
}

void TypedFileReader::Close() {
    if (fd_ < 0) return;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) RaiseInOutErrorFromErrno(errno);
}

// ---- AtomicFileWriter ----

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Discard() noexcept {
    const int saved = errno;
    if (inPlace_ && touched_ && fd_ >= 0) {
        // Puts the former content back; best effort, the error that led here is the one reported.
        const char* data = former_.data();
        size_t left = former_.size();
        off_t at = 0;
        while (left > 0) {
            const ssize_t n = ::pwrite(fd_, data, left, at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            data += n;
            left -= static_cast<size_t>(n);
            at += n;
        }
        if (left == 0 && ::ftruncate(fd_, static_cast<off_t>(former_.size())) == 0) ::fdatasync(fd_);
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    buffer_.clear();
    inPlace_ = touched_ = false;
    former_.clear();
    former_.shrink_to_fit();
    errno = saved;
}

void AtomicFileWriter::Rewrite(const AnsiString& name) {
    Discard();
    target_ = FollowLinks(SystemFileName(name));

    struct stat st;
    bool exists = false;
    if (::stat(target_.c_str(), &st) == 0) {
        exists = true;
        // Only a file is replaced: a folder, a pipe or a device node in its place stays what it is.
        if (!S_ISREG(st.st_mode)) RaiseInOutError(5);
        // The file must be writable, as for a rewrite in place.
        const int probe = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0) RaiseInOutErrorFromErrno(errno);
        ::close(probe);
    } else if (errno != ENOENT) {
        RaiseInOutErrorFromErrno(errno);
    }

    for (int attempt = 0;; ++attempt) {
        std::string temp = TempNameFor(target_);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            temp_ = std::move(temp);
            break;
        }
        // No new file may go into the folder, but the file itself may be written.
        if ((errno == EACCES || errno == EPERM) && exists) {
            OpenInPlace();
            buffer_.reserve(kWriteBufferSize);
            return;
        }
        if (errno != EEXIST || attempt >= 100) RaiseInOutErrorFromErrno(errno);
    }
    if (exists) {
        // The new file takes the former one's owner and group, then its permissions. A user who cannot
        // give it the owner (another user's file that everybody may write) rewrites the file in place,
        // as the rename would hand the file to the user, or be refused in a folder with the sticky bit.
        struct stat made;
        const bool sameOwner =
            ::fstat(fd_, &made) == 0 && made.st_uid == st.st_uid && made.st_gid == st.st_gid;
        if (!sameOwner && ::fchown(fd_, st.st_uid, st.st_gid) != 0) {
            Discard();
            OpenInPlace();
            buffer_.reserve(kWriteBufferSize);
            return;
        }
        if (::fchmod(fd_, st.st_mode & 07777) != 0) {
            const int err = errno;
            Discard();
            RaiseInOutErrorFromErrno(err);
        }
    }
    buffer_.reserve(kWriteBufferSize);
}

void AtomicFileWriter::OpenInPlace() {
    int fd = ::open(target_.c_str(), O_RDWR | O_CLOEXEC);
    const bool readable = fd >= 0;
    if (!readable) fd = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);  // write-only: nothing to keep
    if (fd < 0) RaiseInOutErrorFromErrno(errno);
    fd_ = fd;
    inPlace_ = true;
    if (!readable) return;
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            Discard();
            RaiseInOutErrorFromErrno(err);
        }
        if (n == 0) break;
        former_.append(chunk, static_cast<size_t>(n));
    }
    if (::lseek(fd_, 0, SEEK_SET) != 0) {
        const int err = errno;
        Discard();
        RaiseInOutErrorFromErrno(err);
    }
}

void AtomicFileWriter::Write(const void* data, size_t size) {
    if (fd_ < 0) RaiseInOutError(kFileNotOpen);
    const auto* bytes = static_cast<const char*>(data);
    if (buffer_.size() + size <= kWriteBufferSize) {
        buffer_.append(bytes, size);
        return;
    }
    try {
        Flush();
        if (size >= kWriteBufferSize) {
            touched_ = true;
            WriteAll(fd_, bytes, size);
        } else
            buffer_.append(bytes, size);
    } catch (...) {
        Discard();
        throw;
    }
}

void AtomicFileWriter::WriteLine(std::string_view line) {
    if (fd_ >= 0 && buffer_.size() + line.size() + 2 <= kWriteBufferSize) {
        buffer_.append(line);
        buffer_.append("\r\n", 2);
        return;
    }
    Write(line);
    Write("\r\n", 2);
}

void AtomicFileWriter::Flush() {
    if (buffer_.empty()) return;
    touched_ = true;
    WriteAll(fd_, buffer_.data(), buffer_.size());
    buffer_.clear();
}

void AtomicFileWriter::Commit() {
    if (fd_ < 0) RaiseInOutError(kFileNotOpen);
    try {
        Flush();
    } catch (...) {
        Discard();
        throw;
    }
    auto fail = [this](int err) {
        Discard();
        RaiseInOutErrorFromErrno(err);
    };
    if (inPlace_) {
        // The new content may be shorter than the former one.
        touched_ = true;
        const off_t end = ::lseek(fd_, 0, SEEK_CUR);
        if (end < 0 || ::ftruncate(fd_, end) != 0) fail(errno);
    }
    if (::fdatasync(fd_) != 0) fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) fail(errno);
    if (inPlace_) {
        inPlace_ = touched_ = false;
        former_.clear();
        former_.shrink_to_fit();
        return;
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
    temp_.clear();
    SyncFolderOf(target_);
}
