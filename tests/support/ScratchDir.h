// A folder of a test's own in the temporary directory, named by the process (so builds testing at the
// same time do not share it), made empty at the start and removed with the object, so a test run
// leaves nothing behind. A `static` one lives until the test program exits.
//
//     const ScratchDir dir("lanternfly-sounds");
//     std::ofstream(dir / "empty.wav");
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace lf_test {

class ScratchDir {
public:
    // `<temp>/<name>-<pid>`; a '/' in `name` (a parameterised test's name) becomes '_'.
    explicit ScratchDir(std::string name) {
        std::replace(name.begin(), name.end(), '/', '_');
        path_ = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace lf_test

using lf_test::ScratchDir;
