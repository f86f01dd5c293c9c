#include "files.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "process_helpers.h"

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
    EXPECT_EQ(InOutErrorOf([] { RaiseInOutErrorFromErrno(ENAMETOOLONG); }), "3 Invalid filename");
    EXPECT_EQ(InOutErrorOf([] { RaiseInOutErrorFromErrno(EROFS); }), "5 File access denied");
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

TEST_F(FilesAtomicWriter, ReadOnlyFolderIsRefused) {
    const struct {
        const char* name;
        bool targetExists;
    } cases[] = {{"new file", false}, {"writable file", true}};
    for (const auto& c : cases) {
        ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
        if (c.targetExists) {
            WriteWhole(target, former);
            ASSERT_EQ(chmod(target.c_str(), 0666), 0);
        }
        const ChildResult result = RunInChild(ReportingInOutError([&] {
                                                  AtomicFileWriter writer;
                                                  writer.Rewrite(target);
                                                  writer.Write("new");
                                                  writer.Commit();
                                              }),
                                              {.dropPrivileges = true});
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_EQ(result.message, "5 File access denied") << c.name;
        if (c.targetExists) {
            EXPECT_EQ(ReadWhole(target), former) << c.name;
        }
        EXPECT_EQ(Entries(dir.path()).size(), c.targetExists ? 1u : 0u) << c.name;
    }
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
