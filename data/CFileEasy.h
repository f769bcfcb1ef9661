// CFileEasy: owner of one stdio file in the writable directory, plus the writable path rule and the
// whole-file helpers every save file goes through. Files opened for writing ("w" modes) are written to
// a temporary file beside the target and replace it only when closed intact, so a save cut off half-way
// (the process killed, the battery dead) leaves the previous file in place. Each write takes a
// temporary name of its own, so nothing left under such a name (a killed write, another copy of the
// game writing at the same moment) can block or tear a save.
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
    // returns false when that replacement did not happen (LastError() says why).
    bool Close();
    // Why the last Open, Write or Close of a file for writing failed; empty when none did.
    const std::string& LastError() const { return m_strError; }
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
    // the periodic saves of an idle player cost no disk write. Something under the name that cannot be
    // read (another kind of file, no permission) is never replaced. False when the file was not
    // written, with the reason in `why` when given.
    static bool WriteWhole(const std::string& name, const std::string& bytes, const char* mode = "wb",
                           std::string* why = nullptr);
    // Keeps the writable file under the name `name` + `suffix` (+ ".2", ".3", ... when that is taken;
    // nothing is ever replaced) and returns that name; `name` itself is left as it is until it is next
    // written. Nullopt, with the reason in `why`, when it could not be kept.
    static std::optional<std::string> KeepAside(const std::string& name, const std::string& suffix,
                                                std::string* why);
    // Removes what writes of writable files left at their temporary names when their process died
    // before the rename (a kill, a crash): regular files only, and never one of a process still
    // running, which may be writing it now. Returns how many were removed.
    static int RemoveLeftoverTemporaries();

private:
    FILE* m_pFile;            // the open file (for writing: the temporary file)
    char* m_pName;            // copy of the name given to the last successful Open
    char m_szMode[4];         // mode given to the last Open
    unsigned m_nSize;         // length measured at Open
    std::string m_strTarget;  // writing: the file the temporary replaces on Close; empty when reading
    std::string m_strTemp;    // writing: the temporary file
    bool m_bWriteFailed;      // writing: some write, flush or sync failed; Close keeps the old file
    bool m_bQuiet;            // writing: failures go to LastError() only, the caller reports them
    std::string m_strError;   // why the last write failed
    // Notes a failure of a write: what could not be done to which path, and the C library's reason.
    void Fail(const char* what, const std::string& path, int error);
};
