/*
 * Runs a print daemon of its own in a temporary folder, points this process and its children at it
 * through the environment, and puts everything back at the end. The constructor writes the backend
 * script and the configuration, forks the daemon, switches the environment to its socket, waits
 * until it answers and only then creates the queue. Jobs and their options come back as plain
 * files in the out folder, which the query methods read from disk. Stop serves both the destructor
 * and a constructor that fails halfway, so it undoes only what has been done.
 */
#include "cups_queue.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

// CUPS picks a backend by the scheme of the device address, so this word is both the script's file
// name and the address prefix. The script spells it out as well and has to change with it.
constexpr const char* kScheme = "quorveltest";

// The stream is closed before it is tested, so an error that shows only when the buffer is flushed
// still throws.
void WriteFile(const std::string& path, const std::string& text, fs::perms mode) {
    std::ofstream out(path);
    out << text;
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
    fs::permissions(path, mode);
}

// A file that cannot be opened gives an empty string, not an exception, so Fail can quote a log
// the daemon has not created yet.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The backend: called without arguments it names its device; with a job it copies the job's file (or
// its standard input) to job-NNNNNN in the folder of its device address, complete files only, its
// options to options-NNNNNN first.
const char* kBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct quorveltest "Unknown" "Quorvel test queue"'; exit 0; fi
out="${DEVICE_URI#quorveltest:}"
id=$(printf '%06d' "$1")
if [ $# -ge 6 ]; then cat "$6" > "$out/job-$id.part" || exit 1; else cat > "$out/job-$id.part" || exit 1; fi
printf '%s\n' "$5" > "$out/options-$id" || exit 1
mv "$out/job-$id.part" "$out/job-$id"
)";

// A printer's driver in brief: A4 and Letter, A4 by default, each with a border of 1/4 inch at the
// sides and 1/2 inch at top and bottom; the printer takes PDF without a filter.
const char* kBorderedDriver = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "QUORVEL.PPD"
*Manufacturer: "Quorvel"
*Product: "(Test printer)"
*ModelName: "Quorvel test printer"
*ShortNickName: "Quorvel test printer"
*NickName: "Quorvel test printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea Letter/US Letter: "18 36 594 756"
*ImageableArea A4/A4: "18 36 577 806"
*DefaultPaperDimension: A4
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension A4/A4: "595 842"
*DefaultFont: Courier
*Font Courier: Standard "(001.005)" Standard ROM
)PPD";

}  // namespace

CupsQueue::CupsQueue(bool makeDefault, Driver driver) {
    const std::string d = dir_.path();
    for (const char* sub : {"etc", "spool", "cache", "state", "tmp", "log", "out", "qt-tmp", "bin/backend"})
        fs::create_directories(d + "/" + sub);
    // The system's helpers next to our own backend; those this machine lacks are left out (a raw queue
    // needs no filter).
    for (const char* sub : {"filter", "daemon", "notifier", "cgi-bin", "monitor"}) {
        // "backend" is not among these names: bin/backend is a real folder, so the daemon finds
        // the test's script there and none of the system's backends.
        const std::string system = std::string("/usr/lib/cups/") + sub;
        if (fs::exists(system)) fs::create_directory_symlink(system, d + "/bin/" + sub);
    }
    WriteFile(d + "/bin/backend/" + kScheme, kBackend,
              fs::perms::owner_all);  // 0700: run as the daemon's user
    // A path after Listen makes a Unix socket, so tests running side by side do not compete for a
    // port. The open policy lets lpadmin create the queue without a password.
    WriteFile(
        d + "/cupsd.conf",
        "Listen " + d +
            "/cups.sock\n"
            "LogLevel info\n"
            "Browsing No\n"
            "BrowseLocalProtocols none\n"
            "DefaultShared No\n"
            "WebInterface No\n"
            "DefaultAuthType None\n"
            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n",
        fs::perms::owner_read | fs::perms::owner_write);
    // The folders named here were created at the top of the constructor. ServerBin is the bin
    // folder with the links and the script.
    WriteFile(d + "/cups-files.conf",
              "ServerRoot " + d + "/etc\n" + "RequestRoot " + d + "/spool\n" + "CacheDir " + d + "/cache\n" +
                  "StateDir " + d + "/state\n" + "TempDir " + d + "/tmp\n" + "ServerBin " + d + "/bin\n" +
                  "AccessLog " + d + "/log/access_log\n" + "ErrorLog " + d + "/log/error_log\n" + "PageLog " +
                  d + "/log/page_log\n" + "Printcap " + d + "/printcap\n" + "FileDevice No\n",
              fs::perms::owner_read | fs::perms::owner_write);

    // Taken before the fork, because the child needs the parent's id as it was then.
    const pid_t harness = getpid();
    daemon_ = fork();
    if (daemon_ < 0) throw std::runtime_error("fork failed");
    if (daemon_ == 0) {
        // A test that crashes runs no destructor: the daemon then goes with it rather than live on.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the harness died between fork and prctl, the death signal would never come. The
        // parent id has changed by then, and the child leaves at once.
        if (getppid() != harness) _exit(127);
        const int log = open((d + "/log/cupsd.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
        }
        // With -f the daemon stays in the foreground and keeps the process id that fork returned,
        // which waitpid and kill rely on. execlp returns only on failure; the exit with 127 is
        // then noticed by the start loop below.
        execlp("cupsd", "cupsd", "-f", "-c", (d + "/cupsd.conf").c_str(), "-s",
               (d + "/cups-files.conf").c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    // From here on this process and its children talk to our daemon only.
    for (const char* name : {"CUPS_SERVER", "PRINTER", "LPDEST", "TMPDIR"}) {
        // Unset and empty are kept apart, since Stop must remove the one and restore the other.
        // The value is copied before the calls below change the environment.
        const char* value = std::getenv(name);
        saved_.push_back({name, value != nullptr, value ? value : ""});
    }
    setenv("CUPS_SERVER", (d + "/cups.sock").c_str(), 1);
    unsetenv("PRINTER");
    // Named here, the default outranks a "Default" line of the user's lpoptions; empty, it is none.
    setenv("LPDEST", makeDefault ? queue_.c_str() : "", 1);
    setenv("TMPDIR", (d + "/qt-tmp").c_str(), 1);  // Qt spools its job file there before handing it over
    cupsSetServer(nullptr);                        // forget any server libcups looked up earlier

    // A constructor that throws runs no destructor of its own, so the handler calls Stop itself.
    // The folder is a finished member and is still removed.
    try {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            int status = 0;
            if (waitpid(daemon_, &status, WNOHANG) == daemon_) {
                // The process has been reaped and its id may be given to another one, so it is
                // forgotten before Fail throws; otherwise Stop would signal it.
                daemon_ = -1;
                // This is the raw wait status, not the exit code: a cupsd that could not be
                // executed exits with 127 and shows here as 32512.
                Fail("cupsd ended at start (status " + std::to_string(status) + ")");
            }
            // The socket file can exist before the daemon answers, so lpstat is asked too, and its
            // failure counts as "not yet". The text "is running" does not occur in "is not
            // running", so a plain search tells the two apart.
            if (fs::exists(d + "/cups.sock")) {
                try {
                    if (Run({"lpstat", "-r"}).find("is running") != std::string::npos) break;
                } catch (const std::runtime_error&) {
                }
            }
            if (std::chrono::steady_clock::now() > deadline) Fail("cupsd did not answer within 20 s");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // For example quorveltest:/tmp/quorvel-test-XXXXXX/out; the script cuts off the prefix and
        // writes into the rest.
        const std::string device = std::string(kScheme) + ":" + d + "/out";
        if (driver == Driver::Raw) {
            // After -p, -E enables the queue and makes it accept jobs; placed before -p it would
            // ask for encryption instead.
            Run({"lpadmin", "-p", queue_, "-v", device, "-E", "-m", "raw"});
        } else {
            WriteFile(d + "/printer.ppd", kBorderedDriver, fs::perms::owner_read | fs::perms::owner_write);
            Run({"lpadmin", "-p", queue_, "-v", device, "-E", "-P", d + "/printer.ppd"});
        }
        if (makeDefault) Run({"lpadmin", "-d", queue_});
    } catch (...) {
        Stop();
        throw;
    }
}

// Members are destroyed after this body, so the daemon has ended before its folder is removed.
CupsQueue::~CupsQueue() { Stop(); }

// Calling this again is harmless: the first call leaves daemon_ at -1 and saved_ empty.
void CupsQueue::Stop() {
    if (daemon_ > 0) {
        kill(daemon_, SIGTERM);
        int status = 0;
        bool ended = false;
        // 200 rounds of 25 ms give the daemon about 5 s to end by itself before SIGKILL.
        for (int i = 0; i < 200 && !ended; ++i) {
            ended = waitpid(daemon_, &status, WNOHANG) == daemon_;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        if (!ended) {
            kill(daemon_, SIGKILL);
            waitpid(daemon_, &status, 0);
        }
        daemon_ = -1;
    }
    for (const SavedVariable& v : saved_) {
        if (v.set)
            setenv(v.name.c_str(), v.value.c_str(), 1);
        else
            unsetenv(v.name.c_str());
    }
    saved_.clear();
    // libcups remembers its server, so it has to look again now that CUPS_SERVER is restored.
    cupsSetServer(nullptr);
}

// The logs are copied into the message, because the folder holding them may be gone by the time
// the exception is printed.
void CupsQueue::Fail(const std::string& what) const {
    throw std::runtime_error("private CUPS service: " + what + "\n--- cupsd output ---\n" +
                             ReadFile(Folder() + "/log/cupsd.out") + "--- error_log ---\n" +
                             ReadFile(Folder() + "/log/error_log"));
}

// Output and errors share one pipe, so a failing tool's complaint ends up in the exception text.
// The command needs at least one element, the program, which is looked up in PATH.
std::string CupsQueue::Run(const std::vector<std::string>& command) const {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // The tools' answers are read as text: in their own words, whatever language the user's desktop
        // speaks (CUPS heeds LC_MESSAGES and LANGUAGE even under LC_ALL=C).
        for (const char* name : {"LANGUAGE", "LC_MESSAGES", "LANG"}) unsetenv(name);
        setenv("LC_ALL", "C", 1);
        dup2(pipeFds[1], 1);
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // While this process holds the write end open, read would never report the end. The output is
    // drained before waitpid, as a child with a full pipe would block and never exit.
    close(pipeFds[1]);
    std::string output;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(command[0] + " failed: " + output);
    return output;
}

std::vector<std::string> CupsQueue::ReceivedJobs() const {
    std::vector<std::string> jobs;
    for (const auto& entry : fs::directory_iterator(Folder() + "/out")) {
        const std::string name = entry.path().filename().string();
        // job-000007 has no extension and passes, job-000007.part is still being written, and
        // options-000007 fails the prefix test.
        if (name.rfind("job-", 0) == 0 && entry.path().extension() != ".part")
            jobs.push_back(entry.path().string());
    }
    std::sort(jobs.begin(), jobs.end());  // job-NNNNNN: the names sort in job order
    return jobs;
}

std::vector<std::string> CupsQueue::WaitForJobs(size_t count, int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::vector<std::string> jobs = ReceivedJobs();
        // More jobs than asked for are returned too, and a count of 0 returns at once.
        if (jobs.size() >= count) return jobs;
        if (std::chrono::steady_clock::now() > deadline)
            Fail(std::to_string(jobs.size()) + " of " + std::to_string(count) + " jobs arrived");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string CupsQueue::JobOptions(const std::string& job) const {
    const fs::path path(job);
    const std::string name = path.filename().string();
    // job-000007 leads to options-000007 in the same folder. The script renames the job only after
    // writing its options, so a listed job has them complete.
    return ReadFile((path.parent_path() / ("options-" + name.substr(name.rfind('-') + 1))).string());
}

int CupsQueue::SubmittedJobs() const {
    // lpstat prints one line per job, so the line breaks are the count; no jobs give an empty text
    // and 0.
    const std::string list = Run({"lpstat", "-W", "all", "-o"});
    return static_cast<int>(std::count(list.begin(), list.end(), '\n'));
}
