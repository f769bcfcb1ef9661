// CFileEasy: owner of one stdio file in the writable directory, plus the writable path rule and the
// whole-file helpers every save file goes through. Files opened for writing ("w" modes) are written to
// a temporary file beside the target and replace it only when closed intact, so a save cut off half-way
// (the process killed, the battery dead) leaves the previous file in place.
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/FileRead.h"

void SafeClose(FILE*& file);
void SafeDelete(char*& array);
void SafeDelete(unsigned char*& array);

class CFileEasy {
public:
    CFileEasy();
    explicit CFileEasy(const char* name);
    CFileEasy(const char* name, const char* mode);
    virtual ~CFileEasy();
    CFileEasy(const CFileEasy&) = delete;
    CFileEasy& operator=(const CFileEasy&) = delete;

    // Forgets the file and the name without closing or releasing anything.
    void Clear();
    // `name` is relative to the writable directory. True when the file is open. Only a regular file is
    // opened, and opening never waits (a pipe under the name fails at once).
    bool Open(const char* name, const char* mode);
    bool Open(const char* name);
    // Closes the file. A file opened for writing replaces the target here, unless a write failed;
    // returns false when that replacement did not happen.
    bool Close();
    bool IsOK() const { return m_pFile != nullptr; }

    // The whole file (or `count` bytes) in a new array the caller releases with SafeDelete; null when
    // the block cannot be read (an empty file included).
    unsigned char* Read();
    unsigned char* Read(unsigned count);
    // Up to `count` bytes into `buffer`; returns how many were read.
    unsigned Read(void* buffer, unsigned count);
    // True when the write reported a non-zero count.
    bool Write(const void* data, unsigned count);
    bool Seek(long offset, long origin);
    bool Seek(long offset) { return Seek(offset, SEEK_SET); }
    long Tell();
    void Flush();
    // The file's length when it was opened.
    unsigned GetFileSize() const { return m_nSize; }

    // Full path of a writable file: the writable directory exactly as the file utilities give it, one
    // backslash, the name. On Linux the backslash is part of the stored file's name; files of earlier
    // installations exist only under such names. Empty when no writable directory is set.
    static std::string WritablePath(const std::string& name);
    // The content of a writable regular file (through lf::ReadWholeFile); nullopt when it is missing,
    // cannot be read or is larger than `limit` bytes, with the reason in `status` when given.
    static std::optional<std::string> ReadWhole(
        const std::string& name, std::uint64_t limit = std::numeric_limits<std::uint64_t>::max(),
        lf::FileStatus* status = nullptr);
    // Makes the writable file hold exactly `bytes`. A file that already holds them is not touched, so
    // the periodic saves of an idle player cost no disk write. False when the file could not be written.
    static bool WriteWhole(const std::string& name, const std::string& bytes, const char* mode = "wb");

private:
    FILE* m_pFile;            // the open file (for writing: the temporary file)
    char* m_pName;            // copy of the name given to the last successful Open
    char m_szMode[4];         // mode given to the last Open
    unsigned m_nSize;         // length measured at Open
    std::string m_strTarget;  // writing: the file the temporary replaces on Close; empty when reading
    std::string m_strTemp;    // writing: the temporary file
    bool m_bWriteFailed;      // writing: some write, flush or sync failed; Close keeps the old file
};
