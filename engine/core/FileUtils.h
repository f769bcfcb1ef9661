// Resource lookup and the writable directory. A resource name is looked up in each search path in
// order (the default "" first, then added ones); a relative search path is tried under every resource
// root in order, an absolute one on its own. The first existing file wins.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FileRead.h"

namespace lf {

// What a resource file holds. Each kind has a size limit: a larger file is refused unread, so a
// mistaken 3 GB file costs neither the time nor the memory of reading it.
enum class ResourceKind : std::uint8_t {
    Picture,  // 64 MB
    Sound,    // 128 MB: music is read whole, and a WAV of some 12 minutes fits
    Font,     // 64 MB: a font file of every Korean syllable is 5 to 20 MB
    Script,   // 256 MB: the script file ("ko.xml"), the catalogs and the first start's save files
};

std::uint64_t ResourceSizeLimit(ResourceKind kind);

class FileUtils {
public:
    static FileUtils* getInstance();

    // The resource roots the programs bring with them. A program run from its build folder uses the
    // content the build assembled, then the source tree's; an installed one, the content at a fixed place
    // relative to its own folder, wherever the installation is.
    static std::vector<std::string> bundledResourceRoots();

    void addResourceRoot(const std::string& dir);
    void setResourceRoots(const std::vector<std::string>& dirs);
    const std::vector<std::string>& getResourceRoots() const { return roots_; }
    // Appended after the paths already there; a path already present is not added twice.
    void addSearchPath(const std::string& dir);
    void setSearchPaths(const std::vector<std::string>& dirs);
    // Always starts with "" (the resource roots themselves).
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Full path of the first existing match; an absolute path that exists is returned as it is; a name
    // found nowhere is returned unchanged.
    std::string fullPathForFilename(const std::string& name) const;
    // True when the name resolves to an existing regular file.
    bool isFileExist(const std::string& name) const;
    // The bytes of the resolved file, at most the limit of its kind; nullopt when it is not read, with the
    // reason in `status` when given: Missing when nothing has the name, NotAFile when only a directory,
    // a pipe or a device has it, TooLarge over the limit, Unreadable when opening or reading failed.
    std::optional<std::string> getFileData(const std::string& name, ResourceKind kind,
                                           FileStatus* status = nullptr) const;
    // Its first `count` bytes (fewer for a shorter file), with the same checks.
    std::optional<std::string> getFileHead(const std::string& name, ResourceKind kind, std::size_t count,
                                           FileStatus* status = nullptr) const;

    // Where the game may write (ends with '/' when set); created if missing.
    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return writablePath_; }

    // Called with the full path after every completed write of a file in the writable directory (a
    // save's atomic replace included); null removes it. A platform whose writable directory lives in
    // memory copies it to lasting storage here (the browser's).
    void setWriteListener(std::function<void(const std::string& path)> listener);
    void notifyWritten(const std::string& path) const;

    // Roots, search paths and writable path back to empty; the write listener removed.
    void reset();

private:
    std::optional<std::string> read(const std::string& name, const FileReadOptions& options,
                                    FileStatus* status) const;
    // The first match that is a regular file, or with `anyKind` anything under the name.
    std::optional<std::string> resolve(const std::string& name, bool anyKind = false) const;
    std::vector<std::string> roots_;
    std::vector<std::string> searchPaths_{""};
    std::string writablePath_;
    std::function<void(const std::string&)> writeListener_;
};

}  // namespace lf
