// The private print service of the report tests: the user's own printer settings stay out of it, and a
// test that dies without cleaning up leaves no daemon running.
#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "cups_queue.h"
#include "process_helpers.h"

namespace {

// Alive, not a zombie waiting for its new parent to reap it.
bool Running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] != 'Z' && line[end + 2] != 'X';
}

TEST(PrivatePrintService, ADefaultPrinterOfTheUsersOwnLpoptionsDoesNotReachIt) {
    for (const bool makeDefault : {true, false}) {
        TempDir home;
        CupsQueue queue(makeDefault);
        std::filesystem::create_directory(home.file(".cups"));
        // The user's default: a printer the service lacks, or the service's queue when it has no default.
        std::ofstream(home.file(".cups/lpoptions"))
            << "Default " << (makeDefault ? "elsewhere" : queue.QueueName()) << '\n';
        QProcess lpstat;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(home.path()));
        for (const char* name : {"LANGUAGE", "LC_MESSAGES", "LANG"}) environment.remove(name);
        environment.insert("LC_ALL", "C");  // lpstat's own words
        lpstat.setProcessEnvironment(environment);
        lpstat.start("lpstat", {"-d"});
        ASSERT_TRUE(lpstat.waitForFinished(30000));
        const std::string answer = lpstat.readAllStandardOutput().toStdString();
        const std::string named = "system default destination: " + queue.QueueName() + "\n";
        if (makeDefault)
            EXPECT_EQ(answer, named);
        else
            EXPECT_NE(answer, named);  // lpstat finds none, or complains that the default names none
    }
}

// Sets environment variables for the life of the object (nullptr: unset), then puts them back.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> variables) {
        for (const auto& [name, value] : variables) {
            const char* old = std::getenv(name);
            saved_.push_back({name, old != nullptr, old ? old : ""});
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        for (const Saved& v : saved_) {
            if (v.set)
                setenv(v.name, v.value.c_str(), 1);
            else
                unsetenv(v.name);
        }
    }

private:
    struct Saved {
        const char* name;
        bool set;
        std::string value;
    };
    std::vector<Saved> saved_;
};

TEST(PrivatePrintService, StartsOnADesktopThatSpeaksPortuguese) {
    const ScopedEnvironment portuguese({{"LC_ALL", nullptr},
                                        {"LANG", "pt_BR.UTF-8"},
                                        {"LC_MESSAGES", "pt_BR.UTF-8"},
                                        {"LANGUAGE", "pt_BR"}});
    try {
        CupsQueue queue;
        EXPECT_EQ(queue.SubmittedJobs(), 0);
    } catch (const std::runtime_error& error) {
        ADD_FAILURE() << error.what();
    }
}

TEST(PrivatePrintService, ADaemonDoesNotOutliveATestThatDiesWithoutCleaningUp) {
    TempDir note;
    const ChildResult child = RunInChild([&] {
        auto* queue = new CupsQueue;  // never freed: the process ends with the service running
        std::ofstream(note.file("daemon")) << queue->DaemonPid() << '\n' << queue->Folder() << '\n';
    });
    ASSERT_TRUE(child.ok) << child.message;
    std::ifstream in(note.file("daemon"));
    pid_t daemon = -1;
    std::string folder;
    in >> daemon >> folder;
    ASSERT_GT(daemon, 0);
    bool gone = false;
    for (int i = 0; i < 200 && !(gone = !Running(daemon)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!gone) kill(daemon, SIGKILL);  // the leftover of a failing run
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(gone) << "cupsd " << daemon << " still runs";
}

}  // namespace
