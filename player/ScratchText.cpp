// The scratch file is made with O_TMPFILE (or made and at once unlinked) in $TMPDIR or /tmp, and written
// in blocks of the buffer's size.
#include "player/ScratchText.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace lf::play {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

int OpenScratchFile() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp";
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string name = dir + "/lanternfly-scratch-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
    return fd;
}

// All of `size` bytes, unless the descriptor fails.
bool WriteAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= std::size_t(n);
    }
    return true;
}

}  // namespace

ScratchText::ScratchText() : file_(OpenScratchFile()) {
    buffer_.reserve(kBlock);
}

ScratchText::~ScratchText() {
    if (file_ >= 0) ::close(file_);
}

void ScratchText::append(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kBlock) spill();
}

void ScratchText::spill() {
    if (file_ < 0 || full_) return;
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n =
            ::pwrite(file_, buffer_.data() + done, buffer_.size() - done, off_t(spilled_ + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A full disk: the file keeps what it took, and memory the rest from now on.
            full_ = true;
            break;
        }
        done += std::size_t(n);
    }
    spilled_ += done;
    buffer_.erase(0, done);
}

std::string ScratchText::read() const {
    std::string text(spilled_, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::pread(file_, text.data() + got, text.size() - got, off_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += std::size_t(n);
    }
    text.resize(got);
    return text + buffer_;
}

void ScratchText::writeTo(int out) const {
    char block[4096];
    for (std::uint64_t done = 0; done < spilled_;) {
        const ssize_t n = ::pread(file_, block, sizeof block, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || !WriteAll(out, block, std::size_t(n))) return;
        done += std::uint64_t(n);
    }
    WriteAll(out, buffer_.data(), buffer_.size());
}

}  // namespace lf::play
