// Resource lookup and the writable directory. A resource name is looked up in each search path in
// order (the default "" first, then added ones); a relative search path is tried under every resource
// root in order, an absolute one on its own. The first existing file wins.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lf {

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
    // The bytes of the resolved file; nullopt when it cannot be read.
    std::optional<std::string> getFileData(const std::string& name) const;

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
    std::optional<std::string> resolve(const std::string& name) const;
    std::vector<std::string> roots_;
    std::vector<std::string> searchPaths_{""};
    std::string writablePath_;
    std::function<void(const std::string&)> writeListener_;
};

}  // namespace lf
