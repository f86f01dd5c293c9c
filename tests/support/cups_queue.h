// A private print service for one test: the system's cupsd started in a fresh folder, listening on a
// socket there, with one raw queue whose backend (a script written by the harness) copies every job it
// receives into the folder. While the object lives the process reaches it through CUPS_SERVER (and keeps
// Qt's spool files in the folder); the daemon is stopped by its process id when the object goes. Nothing
// outside the folder is configured or written.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "process_helpers.h"

class CupsQueue {
public:
    // makeDefault false leaves the service without a default destination. Throws std::runtime_error,
    // with the daemon's log, when the service cannot be set up: a test that needs it fails, never skips.
    explicit CupsQueue(bool makeDefault = true);
    ~CupsQueue();
    CupsQueue(const CupsQueue&) = delete;
    CupsQueue& operator=(const CupsQueue&) = delete;

    const std::string& Folder() const { return dir_.path(); }
    const std::string& QueueName() const { return queue_; }

    // The files of the jobs the backend has written completely, in job order.
    std::vector<std::string> ReceivedJobs() const;
    // Waits until `count` jobs have arrived and returns them; throws with the log on timeout.
    std::vector<std::string> WaitForJobs(size_t count, int timeoutMs = 30000) const;
    // Jobs the service has taken, finished or not.
    int SubmittedJobs() const;

private:
    [[noreturn]] void Fail(const std::string& what) const;
    std::string Run(const std::vector<std::string>& command) const;  // throws on a non-zero exit
    void Stop();

    TempDir dir_;
    std::string queue_ = "quorvel-test";
    pid_t daemon_ = -1;
    struct SavedVariable {
        std::string name;
        bool set = false;
        std::string value;
    };
    std::vector<SavedVariable> saved_;
};
