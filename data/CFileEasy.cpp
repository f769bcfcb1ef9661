// The writable-file helper: stdio access by name relative to the writable directory, with writes
// that replace the old file atomically (temporary file in the same directory, synced, renamed).
#include "data/CFileEasy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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
    const std::string openPath = replacing ? path + ".tmp" : path;
    // The stdio mode as open(2) flags; O_NONBLOCK so that a pipe under the name cannot stall the open.
    int flags = std::strchr(m_szMode, '+') ? O_RDWR : (m_szMode[0] == 'r' ? O_RDONLY : O_WRONLY);
    if (m_szMode[0] == 'w') flags |= O_CREAT | O_TRUNC;
    if (m_szMode[0] == 'a') flags |= O_CREAT | O_APPEND;
    const int fd = ::open(openPath.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // Only regular files: a directory under a save file's name would report a meaningless size.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        (m_pFile = ::fdopen(fd, m_szMode)) == nullptr) {
        ::close(fd);
        return false;
    }
    if (replacing) {
        m_strTarget = path;
        m_strTemp = openPath;
        m_bWriteFailed = false;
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
        if (std::fflush(m_pFile) != 0 || ::fsync(::fileno(m_pFile)) != 0) m_bWriteFailed = true;
        if (std::fclose(m_pFile) != 0) m_bWriteFailed = true;
        m_pFile = nullptr;
        if (m_bWriteFailed || std::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0) {
            lf::Log(lf::LogLevel::Error, "Not Replace File : %s (%s)", m_strTarget.c_str(),
                    std::strerror(errno));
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
    if (written != count) m_bWriteFailed = true;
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

bool CFileEasy::WriteWhole(const std::string& name, const std::string& bytes, const char* mode) {
    {
        // A longer file is refused unread: a changed save usually differs in length.
        if (ReadWhole(name, bytes.size()) == bytes) return true;
    }
    CFileEasy file;
    if (!file.Open(name.c_str(), mode)) return false;
    if (!bytes.empty() && !file.Write(bytes.data(), static_cast<unsigned>(bytes.size()))) {
        file.m_bWriteFailed = true;
    }
    return file.Close();
}
