// Checked output files over stdio: the first failing call's errno is kept and reported.
#include "FileWrite.h"

#include <cerrno>
#include <cstring>

namespace lf {

// Writes files through stdio and keeps the first error met since open. Once one is set, write
// passes nothing more on and flush and close return false, so a caller can make many writes and
// judge them all by close, as WriteWholeFile does.
OutputFile::~OutputFile() {
    if (file_ != nullptr) std::fclose(file_);
}

bool OutputFile::open(const std::string& path) {
    if (file_ != nullptr) std::fclose(file_);
    error_ = 0;
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) error_ = errno != 0 ? errno : EIO;
    return file_ != nullptr;
}

void OutputFile::fail() {
    // A later failure does not replace the first. A call that fails without setting errno is
    // stored as EIO, because an `error_` of 0 means success.
    if (error_ == 0) error_ = errno != 0 ? errno : EIO;
}

void OutputFile::write(std::string_view bytes) {
    if (file_ == nullptr || failed() || bytes.empty()) return;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) fail();
}

bool OutputFile::flush() {
    if (file_ == nullptr) return false;
    errno = 0;
    if (!failed() && std::fflush(file_) != 0) fail();
    return !failed();
}

bool OutputFile::close() {
    if (file_ == nullptr) return false;
    flush();
    errno = 0;
    if (std::fclose(file_) != 0) fail();
    file_ = nullptr;
    return !failed();
}

std::string OutputFile::error() const {
    return error_ != 0 ? std::strerror(error_) : std::string();
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* reason) {
    OutputFile out;
    if (out.open(path)) {
        out.write(bytes);
        if (out.close()) return true;
    }
    if (reason != nullptr) *reason = out.error();
    return false;
}

}  // namespace lf
