#include "files.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "file_names.h"
#include "process_helpers.h"
#include "test_text.h"

namespace {

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteWhole(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

int OpenDescriptors() { return static_cast<int>(Entries("/proc/self/fd").size()); }

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// "<code> <message>" of the EInOutError the call raises.
template <class F>
std::string InOutErrorOf(F&& call) {
    try {
        call();
    } catch (const EInOutError& e) {
        return std::to_string(e.ErrorCode()) + " " + e.Message();
    }
    return "no error";
}

// Child bodies report through exceptions; this turns an EInOutError into "<code> <message>".
template <class F>
std::function<void()> ReportingInOutError(F body) {
    return [body] {
        const std::string error = InOutErrorOf(body);
        if (error != "no error") throw std::runtime_error(error);
    };
}

std::string Pattern(size_t size) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(i * 7 + i / 251);
    return s;
}

TEST(Files, FileExistsOnlyForFiles) {
    TempDir dir;
    WriteWhole(dir.file("a"), "x");
    ASSERT_EQ(symlink(dir.file("a").c_str(), dir.file("link").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("gone").c_str(), dir.file("dangling").c_str()), 0);
    EXPECT_TRUE(FileExists(dir.file("a")));
    EXPECT_TRUE(FileExists(dir.file("link")));
    EXPECT_FALSE(FileExists(dir.file("dangling")));
    EXPECT_FALSE(FileExists(dir.file("missing")));
    EXPECT_FALSE(FileExists(dir.path()));
}

TEST(Files, ExpandFileNameIsAbsoluteAndNormalised) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    const std::string here = std::string(cwd) == "/" ? "" : cwd;
    EXPECT_EQ(ExpandFileName("a/../b/./c.txt"), here + "/b/c.txt");
    EXPECT_EQ(ExpandFileName("/tmp//x/../y"), "/tmp/y");
}

TEST(Files, InOutErrorTexts) {
    EXPECT_EQ(InOutErrorOf([] { RaiseInOutError(106); }), "106 Invalid numeric input");
    EXPECT_EQ(InOutErrorOf([] { RaiseInOutError(123); }), "123 I/O error 123");
}

// Only the causes that mean one of the library's codes take its text; any other errno keeps its own
// number, also where that number is one of the library's codes.
TEST(Files, ErrnoBecomesTheLibrarysError) {
    const struct {
        int err;
        const char* error;
    } cases[] = {
        {ENOENT, "2 File not found"},
        {EACCES, "5 File access denied"},
        {EROFS, "5 File access denied"},
        {EMFILE, "4 Too many open files"},
        {ENOSPC, "101 Disk full"},
        {EFBIG, "101 Disk full"},
        {ENAMETOOLONG, "3 Invalid filename"},
        {EINVAL, "3 Invalid filename"},
        {EIO, "5 I/O error 5"},
        {EINTR, "4 I/O error 4"},
        {ENETDOWN, "100 I/O error 100"},
        {ENETUNREACH, "101 I/O error 101"},
        {EISCONN, "106 I/O error 106"},
        {ESTALE, "116 I/O error 116"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InOutErrorOf([&] { RaiseInOutErrorFromErrno(c.err); }), c.error) << "errno " << c.err;
    }
}

// Names are the program's cp1252 text; on disk they are UTF-8. "\xC1rea de trabalho/bol\xE3o.txt" is
// "Área de trabalho/bolão.txt", and the cp1252 byte 0x80 is the euro sign.
TEST(Files, NamesCrossIntoTheFileSystemInItsEncoding) {
    TempDir dir;
    const std::string folder = dir.file("Área de trabalho");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    WriteWhole(folder + "/bolão.txt", "0123456789");
    const AnsiString ansiFolder = dir.path() + "/\xC1rea de trabalho";

    EXPECT_TRUE(FileExists(ansiFolder + "/bol\xE3o.txt"));
    EXPECT_FALSE(FileExists(ansiFolder));
    TypedFileReader reader;
    reader.Reset(ansiFolder + "/bol\xE3o.txt");
    char record[10];
    reader.Read(record, sizeof record);
    EXPECT_EQ(std::string(record, sizeof record), "0123456789");
    reader.Close();

    for (int round = 0; round < 2; ++round) {  // a new file, then the same file saved over
        AtomicFileWriter writer;
        writer.Rewrite(ansiFolder + "/c\xF3pia \x80.txt");
        writer.Write("round " + std::to_string(round));
        writer.Commit();
        EXPECT_EQ(ReadWhole(folder + "/cópia €.txt"), "round " + std::to_string(round));
    }
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"bolão.txt", "cópia €.txt"}));
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"Área de trabalho"});
}

TEST(Files, ExpandFileNameKeepsTheProgramsText) {
    TempDir dir;
    const char* name = "S\xE3o Paulo/../bol\xE3o.txt";
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    const AnsiString expanded = ExpandFileName(name);
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_EQ(expanded, dir.path() + "/bol\xE3o.txt");
}

// A name chosen in a dialog comes back as cp1252; a character the code page lacks is an error that names
// the file, never a '?' that would name another one.
TEST(Files, ChosenNamesComeBackAsTheProgramsText) {
    EXPECT_EQ(AnsiFileName(QString::fromUtf8("/home/u/Área de trabalho/bolão €.txt")),
              "/home/u/\xC1rea de trabalho/bol\xE3o \x80.txt");
    for (const char* utf8 : {"/home/u/jogo✓.txt", "/home/u/jogo😀.txt", "/home/u/Łódź.txt"}) {
        const std::string error = InOutErrorOf([&] { AnsiFileName(QString::fromUtf8(utf8)); });
        EXPECT_EQ(error.substr(0, 2), "3 ") << utf8;
        EXPECT_NE(error.find("Invalid filename \"" + QStringToAnsi(QString::fromUtf8(utf8)) + "\""),
                  std::string::npos)
            << error;
    }
}

TEST(Files, TypedFileReaderReadsWholeRecordsOnly) {
    TempDir dir;
    WriteWhole(dir.file("r"), "abcdefghij");
    TypedFileReader reader;
    reader.Reset(dir.file("r"));
    char record[4];
    EXPECT_FALSE(reader.Eof(4));
    reader.Read(record, 4);
    EXPECT_EQ(std::string(record, 4), "abcd");
    EXPECT_FALSE(reader.Eof(4));
    reader.Read(record, 4);
    EXPECT_EQ(std::string(record, 4), "efgh");
    EXPECT_TRUE(reader.Eof(4));  // two bytes left: no whole record
    EXPECT_FALSE(reader.Eof(2));
    EXPECT_EQ(InOutErrorOf([&] { reader.Read(record, 4); }), "100 Read beyond end of file");
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
}

TEST(Files, TypedFileReaderOpenErrors) {
    TempDir dir;
    TypedFileReader reader;
    EXPECT_EQ(InOutErrorOf([&] { reader.Reset(dir.file("missing")); }), "2 File not found");
    EXPECT_EQ(InOutErrorOf([&] { reader.Reset(dir.path()); }), "5 File access denied");
    EXPECT_FALSE(reader.IsOpen());
}

// Whatever stands in place of a file (a pipe, a socket, a device) gives no record, as a short file
// does, and never waits for a writer (the alarm ends a child that hangs): its end test says so at once,
// and a read past it fails as past the end.
TEST(Files, TypedFileReaderReadsNoRecordFromAnythingButAFile) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0644), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir.file("socket");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(symlink("/dev/zero", dir.file("device").c_str()), 0);
    for (const char* name : {"fifo", "socket", "device"}) {
        SCOPED_TRACE(name);
        const ChildResult result = RunInChild(ReportingInOutError([&] {
            alarm(2);
            TypedFileReader reader;
            reader.Reset(dir.file(name));
            if (!reader.Eof(162)) throw std::runtime_error("it has a record");
            char record[162];
            const std::string error = InOutErrorOf([&] { reader.Read(record, sizeof record); });
            reader.Close();
            if (error != "100 Read beyond end of file") throw std::runtime_error(error);
        }));
        EXPECT_TRUE(result.ok) << result.message;
    }
    close(listener);
}

TEST(Files, TypedFileReaderReleasesItsDescriptor) {
    TempDir dir;
    WriteWhole(dir.file("r"), "abcd");
    const int before = OpenDescriptors();
    {
        TypedFileReader reader;
        reader.Reset(dir.file("r"));
        reader.Reset(dir.file("r"));  // a second Reset reopens, it does not leak the first
        EXPECT_EQ(OpenDescriptors(), before + 1);
        reader.Close();
        EXPECT_EQ(OpenDescriptors(), before);
        reader.Reset(dir.file("r"));
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

class FilesAtomicWriter : public ::testing::Test {
protected:
    TempDir dir;
    std::string target = dir.file("data.dat");
    const std::string former = "former contents\n";
};

TEST_F(FilesAtomicWriter, CreatesNewFileThroughTheBuffer) {
    const mode_t oldMask = umask(022);
    // Small writes, one larger than the buffer and a tail: everything arrives in order.
    const std::string big = Pattern(1536 * 1024);
    {
        AtomicFileWriter writer;
        writer.Rewrite(target);
        writer.Write("head|");
        writer.Write(big);
        writer.Write("|tail");
        writer.Commit();
        EXPECT_FALSE(writer.IsOpen());
    }
    umask(oldMask);
    EXPECT_EQ(ReadWhole(target), "head|" + big + "|tail");
    EXPECT_EQ(ModeOf(target), 0644u);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"data.dat"});
}

TEST_F(FilesAtomicWriter, ReplacesExistingFileKeepingItsPermissions) {
    WriteWhole(target, former);
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    AtomicFileWriter writer;
    writer.Rewrite(target);
    writer.Write("new");
    EXPECT_EQ(ReadWhole(target), former);  // nothing changes before Commit
    writer.Commit();
    EXPECT_EQ(ReadWhole(target), "new");
    EXPECT_EQ(ModeOf(target), 0640u);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"data.dat"});
}

TEST_F(FilesAtomicWriter, UncommittedWriterLeavesNothing) {
    {
        AtomicFileWriter writer;
        writer.Rewrite(target);
        writer.Write("partial");
    }
    EXPECT_TRUE(Entries(dir.path()).empty());

    WriteWhole(target, former);
    {
        AtomicFileWriter writer;
        writer.Rewrite(target);
        writer.Write(Pattern(3 * 1024 * 1024));
    }
    EXPECT_EQ(ReadWhole(target), former);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"data.dat"});
}

TEST_F(FilesAtomicWriter, DirectoryAsTargetIsRefused) {
    ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
    AtomicFileWriter writer;
    EXPECT_EQ(InOutErrorOf([&] { writer.Rewrite(target); }), "5 File access denied");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"data.dat"});
}

// The disk fills up part-way (a file-size limit stands in for it): the former file stays byte for byte.
TEST_F(FilesAtomicWriter, DiskFullKeepsTheFormerFile) {
    const struct {
        const char* name;
        size_t size;  // below the buffer size fails in Commit, above it in Write
    } cases[] = {{"in commit", 10000}, {"in write", 2 * 1024 * 1024}};
    WriteWhole(target, former);
    for (const auto& c : cases) {
        const std::string data = Pattern(c.size);
        const ChildResult result = RunInChild(ReportingInOutError([&] {
                                                  AtomicFileWriter writer;
                                                  writer.Rewrite(target);
                                                  writer.Write(data);
                                                  writer.Commit();
                                              }),
                                              {.fileSizeLimit = 4096});
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_EQ(result.message, "101 Disk full") << c.name;
        EXPECT_EQ(ReadWhole(target), former) << c.name;
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"data.dat"}) << c.name;
    }
}

// The folder is open to everybody, so only the file's own permission can stop the save.
TEST_F(FilesAtomicWriter, ReadOnlyFileIsNotReplaced) {
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    WriteWhole(target, former);
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    const ChildResult result = RunInChild(ReportingInOutError([&] {
                                              AtomicFileWriter writer;
                                              writer.Rewrite(target);
                                              writer.Write("new");
                                              writer.Commit();
                                          }),
                                          {.dropPrivileges = true});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "5 File access denied");
    EXPECT_EQ(ReadWhole(target), former);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"data.dat"});
}

// A folder of root's that only root may write, seen by an ordinary user.
TEST_F(FilesAtomicWriter, ReadOnlyFolderRefusesANewFile) {
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const ChildResult result = RunInChild(ReportingInOutError([&] {
                                              AtomicFileWriter writer;
                                              writer.Rewrite(target);
                                              writer.Write("new");
                                              writer.Commit();
                                          }),
                                          {.dropPrivileges = true});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "5 File access denied");
    EXPECT_TRUE(Entries(dir.path()).empty());
}

// The same folder with a file the user may write: it is rewritten in place (same file, longer or shorter
// content). A write that fails part-way, or one never committed, puts the former bytes back.
TEST_F(FilesAtomicWriter, WritableFileInAReadOnlyFolderIsRewrittenInPlace) {
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string longFormer = Pattern(6000);
    const struct {
        const char* name;
        std::string before, written;
        long sizeLimit;
        bool commit;
        const char* outcome;
        std::string after;
    } cases[] = {
        {"longer content", "short", Pattern(3 * 1024 * 1024), -1, true, "ok", Pattern(3 * 1024 * 1024)},
        {"shorter content", longFormer, "new", -1, true, "ok", "new"},
        {"disk full part-way", longFormer, Pattern(20000), 8192, true, "101 Disk full", longFormer},
        {"not committed", longFormer, Pattern(2 * 1024 * 1024), -1, false, "ok", longFormer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
        unlink(target.c_str());
        WriteWhole(target, c.before);
        ASSERT_EQ(chmod(target.c_str(), 0666), 0);
        ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
        struct stat before {};
        ASSERT_EQ(stat(target.c_str(), &before), 0);

        const ChildResult result = RunInChild(ReportingInOutError([&] {
                                                  AtomicFileWriter writer;
                                                  writer.Rewrite(target);
                                                  writer.Write(c.written);
                                                  if (c.commit) writer.Commit();
                                              }),
                                              {.dropPrivileges = true, .fileSizeLimit = c.sizeLimit});
        EXPECT_EQ(result.message, c.outcome);
        EXPECT_TRUE(ReadWhole(target) == c.after) << "size " << ReadWhole(target).size();
        struct stat after {};
        ASSERT_EQ(stat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(ModeOf(target), 0666u);
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"data.dat"});
    }
}

// Saving over a file keeps its owner and group: root saving a user's list leaves it the user's. Where an
// ordinary user cannot give a new file the former owner (another user's file that everybody may write,
// also in a shared folder with the sticky bit), the file is rewritten in place.
TEST_F(FilesAtomicWriter, SavingOverAFileKeepsItsOwner) {
    const struct {
        const char* name;
        mode_t folderMode;
        uid_t owner;  // of the file, and its group; the saver is root or uid 65534
        bool asUser;
    } cases[] = {
        {"root saves a user's file", 0755, 65534, false},
        {"a user saves another's file", 0777, 0, true},
        {"the same in a sticky folder", 01777, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
        unlink(target.c_str());
        WriteWhole(target, former);
        ASSERT_EQ(chmod(target.c_str(), 0666), 0);
        ASSERT_EQ(chown(target.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(chmod(dir.path().c_str(), c.folderMode), 0);
        const ChildResult result = RunInChild(ReportingInOutError([&] {
                                                  AtomicFileWriter writer;
                                                  writer.Rewrite(target);
                                                  writer.Write("new");
                                                  writer.Commit();
                                              }),
                                              {.dropPrivileges = c.asUser});
        EXPECT_EQ(result.message, "ok");
        EXPECT_EQ(ReadWhole(target), "new");
        struct stat st {};
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, c.owner);
        EXPECT_EQ(ModeOf(target), 0666u);
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"data.dat"});
    }
}

// A link keeps pointing at the saved file, also a link to a file not made yet.
TEST_F(FilesAtomicWriter, LinksKeepPointingAtTheSavedFile) {
    ASSERT_EQ(mkdir(dir.file("real").c_str(), 0755), 0);
    WriteWhole(dir.file("real/a.txt"), former);
    ASSERT_EQ(symlink("real/a.txt", dir.file("link.txt").c_str()), 0);
    ASSERT_EQ(symlink("real/new.txt", dir.file("dangling.txt").c_str()), 0);
    ASSERT_EQ(symlink("real", dir.file("folder").c_str()), 0);
    const struct {
        const char* saved;
        const char* link;
        const char* file;  // that gets the content
    } cases[] = {
        {"link.txt", "link.txt", "real/a.txt"},
        {"dangling.txt", "dangling.txt", "real/new.txt"},
        {"folder/a.txt", "folder", "real/a.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        AtomicFileWriter writer;
        writer.Rewrite(dir.file(c.saved));
        writer.Write(std::string("via ") + c.saved);
        writer.Commit();
        EXPECT_EQ(ReadWhole(dir.file(c.file)), std::string("via ") + c.saved);
        struct stat st {};
        ASSERT_EQ(lstat(dir.file(c.link).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
    EXPECT_EQ(Entries(dir.file("real")), (std::vector<std::string>{"a.txt", "new.txt"}));
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"dangling.txt", "folder", "link.txt", "real"}));
}

// Only a file is replaced: a pipe (with a reader waiting) or a device node in the file's place is refused
// and stays what it is.
TEST_F(FilesAtomicWriter, PipesAndDevicesAreNotReplaced) {
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0666), 0);
    const int reader = open(dir.file("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::vector<std::string> names = {"pipe"};
    // A node of its own with the null device's numbers; a system that lets nobody make one tests the pipe.
    if (mknod(dir.file("device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        names.insert(names.begin(), "device");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        AtomicFileWriter writer;
        EXPECT_EQ(InOutErrorOf([&] { writer.Rewrite(dir.file(name)); }), "5 File access denied");
        struct stat st {};
        ASSERT_EQ(lstat(dir.file(name).c_str(), &st), 0);
        EXPECT_TRUE(name == "pipe" ? S_ISFIFO(st.st_mode) : S_ISCHR(st.st_mode));
    }
    close(reader);
    EXPECT_EQ(Entries(dir.path()), names);
}

// The temporary file beside the target must not make a long valid name too long.
TEST_F(FilesAtomicWriter, LongNamesCanBeSavedOver) {
    for (size_t length : {244u, 250u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = dir.file(std::string(length - 4, 'j') + ".txt");
        WriteWhole(name, former);
        AtomicFileWriter writer;
        writer.Rewrite(name);
        writer.Write("new");
        writer.Commit();
        EXPECT_EQ(ReadWhole(name), "new");
        EXPECT_EQ(Entries(dir.path()).size(), 1u);
        unlink(name.c_str());
    }
    AtomicFileWriter writer;
    EXPECT_EQ(InOutErrorOf([&] { writer.Rewrite(dir.file(std::string(256, 'j'))); }), "3 Invalid filename");
}

// The child helper itself: a body that returns is "ok", one that throws hands back its message.
TEST(FilesChildProcess, ReportsOutcomeAndDropsPrivileges) {
    EXPECT_EQ(RunInChild([] {}).message, "ok");
    EXPECT_TRUE(RunInChild([] {}).ok);
    const ChildResult failed = RunInChild([] { throw std::runtime_error("boom"); });
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.message, "boom");
    const ChildResult dropped = RunInChild(
        [] {
            if (getuid() != 65534 || geteuid() != 65534 || getgid() != 65534)
                throw std::runtime_error("still uid " + std::to_string(geteuid()));
        },
        {.dropPrivileges = true});
    EXPECT_TRUE(dropped.ok) << dropped.message;
}

}  // namespace
