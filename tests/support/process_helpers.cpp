/*
 * Runs a test body in a forked child with reduced rights or a file-size limit and brings the
 * outcome back through a pipe as one flag character followed by text. The child applies the
 * options, runs the body and writes its report; the parent reads to the end of the pipe and only
 * then collects the child. The temporary folder class works independently of this.
 */
#include "process_helpers.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

constexpr uid_t kNobody = 65534;

[[noreturn]] void ThrowErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

void PrepareChild(const ChildOptions& options) {
    if (options.fileSizeLimit >= 0) {
        // The signal's default action would kill the child; ignored, it lets the write fail with
        // EFBIG, which the body can handle.
        if (::signal(SIGXFSZ, SIG_IGN) == SIG_ERR) ThrowErrno("signal(SIGXFSZ)");
        const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                           static_cast<rlim_t>(options.fileSizeLimit)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ThrowErrno("setrlimit(RLIMIT_FSIZE)");
    }
    if (options.dropPrivileges) {
        // The order matters: once the user id is given up, the process may no longer change its
        // groups.
        if (::setgroups(0, nullptr) != 0) ThrowErrno("setgroups");
        if (::setresgid(kNobody, kNobody, kNobody) != 0) ThrowErrno("setresgid");
        if (::setresuid(kNobody, kNobody, kNobody) != 0) ThrowErrno("setresuid");
    }
}

void WriteFully(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

ChildResult RunInChild(const std::function<void()>& body, const ChildOptions& options) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) ThrowErrno("pipe2");
    const pid_t pid = ::fork();
    if (pid < 0) {
        // Closing the pipe may overwrite errno, so fork's error is kept first.
        const int err = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        throw std::system_error(err, std::generic_category(), "fork");
    }
    if (pid == 0) {
        ::close(fds[0]);
        std::string report;
        try {
            PrepareChild(options);
            body();
            report = "1ok";
        } catch (const std::exception& e) {
            report = std::string("0") + e.what();
        } catch (...) {
            report = "0unknown exception";
        }
        WriteFully(fds[1], report);
        ::_exit(0);
    }

    ::close(fds[1]);
    std::string report;
    char chunk[512];
    for (;;) {
        const ssize_t n = ::read(fds[0], chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        report.append(chunk, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }

    // The child died or exited inside the body, before it could write anything.
    if (report.empty()) {
        if (WIFSIGNALED(status)) return {false, "child killed by signal " + std::to_string(WTERMSIG(status))};
        return {false, "child ended without a report, status " + std::to_string(WEXITSTATUS(status))};
    }
    // "1ok" becomes true with "ok"; "0disk full" becomes false with "disk full".
    return {report[0] == '1', report.substr(1)};
}

TempDir::TempDir() {
    char pattern[] = "/tmp/quorvel-test-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) ThrowErrno("mkdtemp");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}
