// The whole-file reader: what it reads, what it refuses and why, and that a pipe where a file is
// expected is refused at once instead of waiting for a writer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/FileRead.h"
#include "tests/support/TableRow.h"

namespace {

namespace fs = std::filesystem;
using lf::FileStatus;

// Gives each test a folder of its own under the system's temporary folder. The process id in its
// name keeps test processes running side by side apart, and the destructor deletes the folder with
// everything in it.
class FileReadTest : public testing::Test {
protected:
    FileReadTest() : dir_(fs::temp_directory_path() / ("lanternfly-read-" + std::to_string(getpid()))) {
        fs::create_directories(dir_);
    }
    ~FileReadTest() override { fs::remove_all(dir_); }
    std::string Put(const std::string& name, const std::string& bytes) {
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the path is returned.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).string();
    }
    fs::path dir_;
};

TEST_F(FileReadTest, ReadsRegularFilesAndNamesWhyOthersAreNotRead) {
    const std::string fifo = (dir_ / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir_ / "folder");
    struct Case {
        const char* what;
        std::string path;
        std::uint64_t limit;
        FileStatus status;
        std::optional<std::string> bytes;
    };
    // The limit is inclusive: 3 bytes pass a limit of 3 and 4 do not. An empty file yields an
    // empty string, which is distinct from the nullopt of a refusal. The explicit length 3 is
    // needed because the literal starts with a zero byte.
    const Case cases[] = {
        {"a file", Put("a.bin", std::string("\x00\x01z", 3)), 3, FileStatus::Read,
         std::string("\x00\x01z", 3)},
        {"an empty file", Put("empty", ""), 0, FileStatus::Read, std::string()},
        {"one byte over the limit", Put("b.bin", "1234"), 3, FileStatus::TooLarge, std::nullopt},
        {"nothing there", (dir_ / "absent").string(), 10, FileStatus::Missing, std::nullopt},
        {"under a file, as if a folder", (dir_ / "a.bin" / "x").string(), 10, FileStatus::Missing,
         std::nullopt},
        {"a folder", (dir_ / "folder").string(), 10, FileStatus::NotAFile, std::nullopt},
        {"a pipe nobody writes", fifo, 10, FileStatus::NotAFile, std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(RowLabel(i, c.what));
        // No row expects Unreadable, so a reader that forgot to set the status would fail.
        FileStatus status = FileStatus::Unreadable;
        EXPECT_EQ(lf::ReadWholeFile(c.path, {.limit = c.limit}, &status), c.bytes);
        EXPECT_EQ(status, c.status);
        // The probe takes no limit, so the file that is too large to read here still counts as
        // readable.
        EXPECT_EQ(lf::ProbeFile(c.path), c.status == FileStatus::TooLarge ? FileStatus::Read : c.status);
    }
}

TEST_F(FileReadTest, StreamsAreReadToTheirEndOnlyWhenAskedFor) {
    const std::string fifo = (dir_ / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string text(100000, 'x');  // more than one chunk
    // Opening a pipe for writing waits until someone opens it for reading, so the writer needs a
    // thread of its own.
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << text; });
    EXPECT_EQ(lf::ReadWholeFile(fifo, {.streams = true}), text);
    writer.join();

    // The reader stops at the limit and closes the pipe on a writer still writing.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    // With SIGPIPE ignored, writing to the closed pipe merely fails inside the stream, and the
    // thread can finish. By default the signal would end the whole test process.
    std::thread again([&] { std::ofstream(fifo, std::ios::binary) << text; });
    FileStatus status = FileStatus::Read;
    EXPECT_EQ(lf::ReadWholeFile(fifo, {.limit = 1000, .streams = true}, &status), std::nullopt);
    EXPECT_EQ(status, FileStatus::TooLarge);
    again.join();
    // Restored only after the join, as the writer may be writing until then.
    std::signal(SIGPIPE, previous);
}

}  // namespace
