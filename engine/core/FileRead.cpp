// The whole-file reader: the file's kind is checked before it is opened, regular files are opened
// without waiting and read in one allocation of their size, and anything else only on request.
#include "FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace lf {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

FileStatus StatusOfOpenError(int error) {
    return error == ENOENT || error == ENOTDIR ? FileStatus::Missing : FileStatus::Unreadable;
}

// Opens `path` for reading when its kind is wanted; `regular` tells which kind it was.
FileStatus Open(const std::string& path, bool streams, int& fd, bool& regular) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return StatusOfOpenError(errno);
    regular = S_ISREG(info.st_mode);
    if (S_ISDIR(info.st_mode) || (!regular && !streams)) return FileStatus::NotAFile;
    // O_NONBLOCK keeps a regular file swapped for a pipe since the check from stalling the open.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (regular ? O_NONBLOCK : 0));
    if (fd < 0) return StatusOfOpenError(errno);
    if (regular && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        fd = -1;
        return FileStatus::NotAFile;
    }
    return FileStatus::Read;
}

// Appends up to `count` bytes; false on a read error. Stops early at the end of the file.
bool ReadInto(int fd, std::string& bytes, std::size_t count) {
    const std::size_t start = bytes.size();
    bytes.resize(start + count);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, bytes.data() + start + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(start + got);
    return true;
}

std::optional<std::string> Fail(FileStatus why, FileStatus* status) {
    if (status) *status = why;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, const FileReadOptions& options,
                                         FileStatus* status) {
    int raw = -1;
    bool regular = false;
    if (FileStatus opened = Open(path, options.streams, raw, regular); opened != FileStatus::Read) {
        return Fail(opened, status);
    }
    Descriptor fd(raw);
    std::string bytes;
    if (regular) {
        struct stat info {};
        if (::fstat(fd.get(), &info) != 0) return Fail(FileStatus::Unreadable, status);
        const auto size = static_cast<std::uint64_t>(info.st_size);
        if (size > options.limit) return Fail(FileStatus::TooLarge, status);
        // The file may have shrunk meanwhile: what is there is read.
        if (!ReadInto(fd.get(), bytes, static_cast<std::size_t>(std::min(size, options.head))))
            return Fail(FileStatus::Unreadable, status);
    } else {
        constexpr std::size_t kChunk = 64 * 1024;
        for (;;) {
            const std::size_t before = bytes.size();
            if (!ReadInto(fd.get(), bytes, kChunk)) return Fail(FileStatus::Unreadable, status);
            if (bytes.size() > options.limit) return Fail(FileStatus::TooLarge, status);
            if (bytes.size() - before < kChunk) break;
        }
    }
    if (status) *status = FileStatus::Read;
    return bytes;
}

FileStatus ProbeFile(const std::string& path) {
    int fd = -1;
    bool regular = false;
    const FileStatus status = Open(path, false, fd, regular);
    if (fd >= 0) ::close(fd);
    return status;
}

std::string FileStatusText(FileStatus status, std::uint64_t limit) {
    switch (status) {
        case FileStatus::Read:
            return "read";
        case FileStatus::Missing:
            return "no such file";
        case FileStatus::NotAFile:
            return "not a regular file";
        case FileStatus::Unreadable:
            return "cannot be opened or read";
        case FileStatus::TooLarge:
            break;
    }
    constexpr std::uint64_t kMB = 1 << 20;
    return "larger than " + (limit % kMB == 0 && limit > 0 ? std::to_string(limit / kMB) + " MB"
                                                           : std::to_string(limit) + " bytes");
}

}  // namespace lf
