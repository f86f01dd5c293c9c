// Test helpers for code that must be seen failing the way an ordinary user's process fails: a child
// process without root's privileges or with a small file-size limit, and a throw-away folder.
#pragma once

#include <functional>
#include <string>

struct ChildOptions {
    bool dropPrivileges = false;  // run the body as uid/gid 65534 with no supplementary groups
    long fileSizeLimit = -1;      // RLIMIT_FSIZE in bytes (SIGXFSZ ignored); -1 leaves it alone
};

// ok is true when the body returned; message is "ok" or the what() of the exception that ended it (or
// how the child died). Failures must be reported by throwing: gtest assertions in the child are lost.
struct ChildResult {
    bool ok = false;
    std::string message;
};

// Runs body in a forked child that ends with _exit, so no test teardown or Qt destructor runs there.
ChildResult RunInChild(const std::function<void()>& body, const ChildOptions& options = {});

// A fresh folder under /tmp, removed with its contents on destruction. It is created with mode 0700;
// a test that lets an unprivileged child work in it must chmod it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
