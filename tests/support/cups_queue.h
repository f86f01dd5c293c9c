// A private print service for one test: the system's cupsd started in a fresh folder, listening on a
// socket there, with one queue whose backend (a script written by the harness) copies every job it
// receives, and the options it came with, into the folder. While the object lives the process reaches it
// through CUPS_SERVER, LPDEST names its default (the queue, or none) so that a default printer of the
// user's own lpoptions cannot reach in, and Qt's spool files stay in the folder. The daemon is stopped by
// its process id when the object goes, and by the kernel when the process dies without a word (a
// crashed test). Nothing outside the folder is configured or written.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "process_helpers.h"

class CupsQueue {
public:
    enum class Driver {
        Raw,           // no driver: any paper, no unprintable border
        A4WithBorder,  // a driver as a real printer's: A4 its own paper, Letter offered, both with a
                       // border it cannot print on; PDF goes to the backend as it is
    };

    // makeDefault false leaves the service without a default destination. Throws std::runtime_error,
    // with the daemon's log, when the service cannot be set up: a test that needs it fails, never skips.
    explicit CupsQueue(bool makeDefault = true, Driver driver = Driver::Raw);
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
    // The options the service handed the backend with a job of ReceivedJobs ("media=Letter ...").
    std::string JobOptions(const std::string& job) const;
    pid_t DaemonPid() const { return daemon_; }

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
