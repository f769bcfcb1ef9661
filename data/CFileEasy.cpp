// The writable-file helper: stdio access by name relative to the writable directory, with writes
// that replace the old file atomically (a temporary file of its own in the same directory, synced,
// renamed).
#include "data/CFileEasy.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {

// Makes a finished rename survive a power cut: the directory entry itself must reach the disk.
void SyncDirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Creates a new file beside `path` for writing, under a name no other write uses: this process's id
// and a count. O_EXCL and O_NOFOLLOW: whatever is already under a name (a leftover of a killed write,
// a directory, a link) is passed over, never opened. -1 with errno set when none could be made.
int CreateTemporary(const std::string& path, int flags, std::string& created) {
    static unsigned serial = 0;
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        created = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(serial++);
        const int fd = ::open(created.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The process id in the temporary name a write of a writable file makes (its stored name, then
// ".tmp.<pid>.<count>"; `stored` is what every stored name starts with), or 0 when `leaf` is not one.
pid_t WriterOfTemporary(const std::string& leaf, const std::string& stored) {
    const auto marker = leaf.rfind(".tmp.");
    if (leaf.compare(0, stored.size(), stored) != 0 || marker == std::string::npos || marker <= stored.size())
        return 0;
    const std::string rest = leaf.substr(marker + 5);
    const auto dot = rest.find('.');
    const auto digits = [](const std::string& text) {
        return !text.empty() && text.size() <= 10 &&
               std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
    };
    if (dot == std::string::npos || !digits(rest.substr(0, dot)) || !digits(rest.substr(dot + 1))) return 0;
    const long long pid = std::stoll(rest.substr(0, dot));
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

std::string Reason(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

}  // namespace

void SafeClose(FILE*& file) {
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
}

void SafeDelete(char*& array) {
    delete[] array;
    array = nullptr;
}

void SafeDelete(unsigned char*& array) {
    delete[] array;
    array = nullptr;
}

CFileEasy::CFileEasy() {
    Clear();
}

CFileEasy::CFileEasy(const char* name) {
    Clear();
    Open(name);
}

CFileEasy::CFileEasy(const char* name, const char* mode) {
    Clear();
    Open(name, mode);
}

CFileEasy::~CFileEasy() {
    Close();
}

void CFileEasy::Clear() {
    m_pFile = nullptr;
    m_pName = nullptr;
    std::memset(m_szMode, 0, sizeof m_szMode);
    m_nSize = 0;
    m_strTarget.clear();
    m_strTemp.clear();
    m_bWriteFailed = false;
    m_bQuiet = false;
    m_strError.clear();
}

void CFileEasy::Fail(const char* what, const std::string& path, int error) {
    // The first failure is the one that says why.
    if (m_strError.empty()) m_strError = Reason(what + path, error);
    m_bWriteFailed = true;
}

std::string CFileEasy::WritablePath(const std::string& name) {
    const std::string& dir = lf::FileUtils::getInstance()->getWritablePath();
    if (dir.empty()) return {};
    return dir + '\\' + name;
}

bool CFileEasy::Open(const char* name, const char* mode) {
    std::strncpy(m_szMode, mode, sizeof m_szMode - 1);
    m_szMode[sizeof m_szMode - 1] = '\0';
    const std::string path = WritablePath(name);
    if (path.empty()) return false;

    // "w" modes write a temporary file beside the target; Close() puts it in place.
    const bool replacing = std::strchr(m_szMode, 'w') != nullptr;
    // The stdio mode as open(2) flags; O_NONBLOCK so that a pipe under the name cannot stall the open.
    int flags = std::strchr(m_szMode, '+') ? O_RDWR : (m_szMode[0] == 'r' ? O_RDONLY : O_WRONLY);
    if (m_szMode[0] == 'a') flags |= O_CREAT | O_APPEND;
    std::string openPath = path;
    const int fd = replacing ? CreateTemporary(path, flags, openPath)
                             : ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        if (replacing) m_strError = Reason("cannot create " + openPath, error);
        return false;
    }
    // Only regular files: a directory under a save file's name would report a meaningless size.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        (m_pFile = ::fdopen(fd, m_szMode)) == nullptr) {
        const int error = errno;
        if (replacing) {
            m_strError = Reason("cannot open " + openPath, error);
            ::unlink(openPath.c_str());
        }
        ::close(fd);
        return false;
    }
    if (replacing) {
        m_strTarget = path;
        m_strTemp = openPath;
        m_bWriteFailed = false;
        m_strError.clear();
    }
    const std::size_t length = std::strlen(name);
    m_pName = new char[length + 1];
    std::memcpy(m_pName, name, length + 1);
    std::fseek(m_pFile, 0, SEEK_END);
    const long end = std::ftell(m_pFile);
    m_nSize = end > 0 ? static_cast<unsigned>(end) : 0;
    std::fseek(m_pFile, 0, SEEK_SET);
    return true;
}

bool CFileEasy::Open(const char* name) {
    return Open(name, "rb");
}

bool CFileEasy::Close() {
    bool ok = true;
    if (m_pFile && !m_strTarget.empty()) {
        // Only a complete, synced temporary file may replace the old one.
        if (std::fflush(m_pFile) != 0 || ::fsync(::fileno(m_pFile)) != 0)
            Fail("cannot write ", m_strTemp, errno);
        if (std::fclose(m_pFile) != 0) Fail("cannot write ", m_strTemp, errno);
        m_pFile = nullptr;
        if (!m_bWriteFailed && std::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0)
            Fail("cannot replace ", m_strTarget, errno);
        if (m_bWriteFailed) {
            if (!m_bQuiet)
                lf::Log(lf::LogLevel::Error, "Not Replace File : %s (%s)", m_strTarget.c_str(),
                        m_strError.c_str());
            std::remove(m_strTemp.c_str());
            ok = false;
        } else {
            SyncDirectoryOf(m_strTarget);
            lf::FileUtils::getInstance()->notifyWritten(m_strTarget);
        }
    }
    SafeClose(m_pFile);
    SafeDelete(m_pName);
    m_strTarget.clear();
    m_strTemp.clear();
    m_bWriteFailed = false;
    return ok;
}

unsigned char* CFileEasy::Read() {
    return Read(m_nSize);
}

unsigned char* CFileEasy::Read(unsigned count) {
    if (!m_pFile || count == 0) return nullptr;
    auto* block = new unsigned char[count];
    if (std::fread(block, count, 1, m_pFile) != 1) SafeDelete(block);
    return block;
}

unsigned CFileEasy::Read(void* buffer, unsigned count) {
    if (!m_pFile) return 0;
    return static_cast<unsigned>(std::fread(buffer, 1, count, m_pFile));
}

bool CFileEasy::Write(const void* data, unsigned count) {
    if (!m_pFile) return false;
    const std::size_t written = std::fwrite(data, 1, count, m_pFile);
    if (written != count) {
        const int error = errno;
        Fail("cannot write ", m_strTemp.empty() ? WritablePath(m_pName) : m_strTemp, error);
    }
    return written != 0;
}

bool CFileEasy::Seek(long offset, long origin) {
    return m_pFile && std::fseek(m_pFile, offset, static_cast<int>(origin)) == 0;
}

long CFileEasy::Tell() {
    return m_pFile ? std::ftell(m_pFile) : -1;
}

void CFileEasy::Flush() {
    if (m_pFile) std::fflush(m_pFile);
}

std::optional<std::string> CFileEasy::ReadWhole(const std::string& name, std::uint64_t limit,
                                                lf::FileStatus* status) {
    const std::string path = WritablePath(name);
    if (path.empty()) {
        if (status) *status = lf::FileStatus::Missing;
        return std::nullopt;
    }
    return lf::ReadWholeFile(path, {.limit = limit}, status);
}

bool CFileEasy::WriteWhole(const std::string& name, const std::string& bytes, const char* mode,
                           std::string* why) {
    // A longer file is refused unread: a changed save usually differs in length.
    if (ReadWhole(name, bytes.size()) == bytes) return true;
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    const std::string path = WritablePath(name);
    if (path.empty()) return fail("no writable directory");
    // It may hold a save; replacing it would lose that for good.
    switch (lf::ProbeFile(path)) {
        case lf::FileStatus::NotAFile:
            return fail("something that is not a file is there; it is left as it is");
        case lf::FileStatus::Unreadable:
            return fail("it is there but cannot be read; it is left as it is");
        default:
            break;
    }
    CFileEasy file;
    file.m_bQuiet = true;
    if (!file.Open(name.c_str(), mode)) return fail(file.m_strError);
    if (!bytes.empty()) file.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
    const bool ok = file.Close();
    return ok || fail(file.m_strError);
}

std::optional<std::string> CFileEasy::KeepAside(const std::string& name, const std::string& suffix,
                                                std::string* why) {
    const std::string path = WritablePath(name);
    constexpr int kNames = 100;
    for (int n = 1; n <= kNames; ++n) {
        const std::string kept = name + suffix + (n > 1 ? "." + std::to_string(n) : std::string());
        const std::string keptPath = WritablePath(kept);
        // A second link keeps the file whole without copying it; the save's own name is replaced later,
        // atomically, by its next write.
        if (::link(path.c_str(), keptPath.c_str()) == 0) {
            SyncDirectoryOf(keptPath);
            lf::FileUtils::getInstance()->notifyWritten(keptPath);
            return kept;
        }
        if (errno == EEXIST) continue;
        // A file system without hard links: a rename, to a name that is free.
        struct stat info {};
        if (::lstat(keptPath.c_str(), &info) == 0) continue;
        if (std::rename(path.c_str(), keptPath.c_str()) == 0) {
            SyncDirectoryOf(keptPath);
            lf::FileUtils::getInstance()->notifyWritten(keptPath);
            return kept;
        }
        if (why) *why = Reason("cannot keep it as " + keptPath, errno);
        return std::nullopt;
    }
    if (why)
        *why =
            "cannot keep it: every name up to " + name + suffix + "." + std::to_string(kNames) + " is taken";
    return std::nullopt;
}

int CFileEasy::RemoveLeftoverTemporaries() {
    const std::string path = WritablePath("");
    if (path.empty()) return 0;
    const auto slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string stored = slash == std::string::npos ? path : path.substr(slash + 1);
    std::error_code ec;
    int removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string leaf = entry.path().filename().string();
        const pid_t writer = WriterOfTemporary(leaf, stored);
        if (writer == 0 || !entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        // Signal 0 only asks whether the process exists; ESRCH means it is gone.
        if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
        if (std::filesystem::remove(entry.path(), ec)) {
            lf::Log(lf::LogLevel::Info, "%s removed: left by a write that never finished",
                    entry.path().c_str());
            ++removed;
        }
    }
    return removed;
}
