// Resource lookup over roots and search paths, whole-file reads, and the writable directory.
#include "FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "FileRead.h"
#include "Log.h"

namespace fs = std::filesystem;

namespace lf {
namespace {

// Finds resource files by name and reads them. getFileData and getFileHead meet in read, which has
// resolve try the search paths and roots in order and passes the path found, with the size limit
// of the kind, to ReadWholeFile. The roots, search paths, writable path and write listener belong
// to one shared instance. Lookups are not cached, so a changed root or search path counts from the
// next call.
bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// An empty string stays empty: as a search path it means the roots themselves, and "/" would turn
// it into an absolute path. The slash is needed because resolve joins the parts by plain
// concatenation.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

// Roots and absolute search paths are kept absolute, so a full path handed out by
// fullPathForFilename resolves to the same file when it is passed back in.
std::string absoluteDir(const std::string& dir) {
    std::error_code ec;
    const fs::path path = fs::absolute(dir, ec);
    return withSlash(ec ? dir : path.lexically_normal().string());
}

}  // namespace

std::uint64_t ResourceSizeLimit(ResourceKind kind) {
    constexpr std::uint64_t kMB = 1 << 20;
    switch (kind) {
        case ResourceKind::Picture:
            return 64 * kMB;
        case ResourceKind::Sound:
            return 128 * kMB;
        case ResourceKind::Font:
            return 64 * kMB;
        case ResourceKind::Script:
            break;
    }
    // Script leaves the switch to arrive here, as does a value outside the enum.
    return 256 * kMB;
}

FileUtils* FileUtils::getInstance() {
    // Not deleted, so it still works for code that runs while static objects are destroyed at
    // exit.
    static FileUtils* utils = new FileUtils();
    return utils;
}

std::vector<std::string> FileUtils::bundledResourceRoots() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {LANTERNFLY_RESOURCE_DIR, LANTERNFLY_SOURCE_RESOURCE_DIR};
    // An installed program never falls back on a build folder that happens to be on the machine.
    const fs::path build = fs::weakly_canonical(LANTERNFLY_BUILD_DIR, ec);
    const fs::path folder = program.parent_path();
    // Paths are compared by whole components, so /src/build holds /src/build/bin but not
    // /src/build2. An error in resolving the build folder counts as installed.
    if (!ec && std::mismatch(build.begin(), build.end(), folder.begin(), folder.end()).first == build.end())
        return {LANTERNFLY_RESOURCE_DIR, LANTERNFLY_SOURCE_RESOURCE_DIR};
    return {(folder / LANTERNFLY_INSTALLED_CONTENT).lexically_normal().string()};
}

void FileUtils::addResourceRoot(const std::string& dir) {
    if (dir.empty()) return;
    const std::string root = absoluteDir(dir);
    // A root added again keeps its earlier place, and with it its rank in the lookup.
    if (std::find(roots_.begin(), roots_.end(), root) == roots_.end()) roots_.push_back(root);
}

void FileUtils::setResourceRoots(const std::vector<std::string>& dirs) {
    roots_.clear();
    for (const std::string& d : dirs) addResourceRoot(d);
}

void FileUtils::addSearchPath(const std::string& dir) {
    std::string path = withSlash(dir);
    if (std::find(searchPaths_.begin(), searchPaths_.end(), path) == searchPaths_.end())
        searchPaths_.push_back(path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
    // The "" entry goes back in first, so bare names are still found directly under the roots.
    searchPaths_.assign(1, "");
    for (const std::string& d : dirs) addSearchPath(d);
}

std::optional<std::string> FileUtils::resolve(const std::string& name, bool anyKind) const {
    bool (*found)(const fs::path&) = anyKind ? exists : isRegularFile;
    // Without this, an `anyKind` lookup of an empty name would match a root folder itself.
    if (name.empty()) return std::nullopt;
    if (name.front() == '/') return found(name) ? std::optional(name) : std::nullopt;
    for (const std::string& search : searchPaths_) {
        if (!search.empty() && search.front() == '/') {
            if (found(search + name)) return search + name;
            continue;
        }
        // The roots are the inner loop: with search paths "" and "hd/" and roots A/ and B/, x.png
        // is tried as A/x.png, B/x.png, A/hd/x.png, then B/hd/x.png.
        for (const std::string& root : roots_)
            if (found(root + search + name)) return root + search + name;
    }
    return std::nullopt;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    return resolve(name).value_or(name);
}

bool FileUtils::isFileExist(const std::string& name) const {
    return resolve(name).has_value();
}

std::optional<std::string> FileUtils::getFileData(const std::string& name, ResourceKind kind,
                                                  FileStatus* status) const {
    return read(name, {.limit = ResourceSizeLimit(kind)}, status);
}

std::optional<std::string> FileUtils::getFileHead(const std::string& name, ResourceKind kind,
                                                  std::size_t count, FileStatus* status) const {
    return read(name, {.limit = ResourceSizeLimit(kind), .head = count}, status);
}

std::optional<std::string> FileUtils::read(const std::string& name, const FileReadOptions& options,
                                           FileStatus* status) const {
    std::optional<std::string> path = resolve(name);
    if (!path) {
        // Something that is not a file under the name is not "missing": the message says what it is.
        if (status) *status = resolve(name, true) ? FileStatus::NotAFile : FileStatus::Missing;
        return std::nullopt;
    }
    return ReadWholeFile(*path, options, status);
}

void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = dir.empty() ? std::string() : absoluteDir(dir);
    if (writablePath_.empty()) return;
    std::error_code ec;
    fs::create_directories(writablePath_, ec);
    // `ec` is tested because create_directories also returns false for a folder that already
    // exists. The path stays set after a failure.
    if (ec) Log(LogLevel::Error, "FileUtils: cannot create the writable directory %s", writablePath_.c_str());
}

void FileUtils::setWriteListener(std::function<void(const std::string&)> listener) {
    writeListener_ = std::move(listener);
}

void FileUtils::notifyWritten(const std::string& path) const {
    // Calling an empty std::function would throw.
    if (writeListener_) writeListener_(path);
}

void FileUtils::reset() {
    roots_.clear();
    searchPaths_.assign(1, "");
    writablePath_.clear();
    writeListener_ = nullptr;
}

}  // namespace lf
