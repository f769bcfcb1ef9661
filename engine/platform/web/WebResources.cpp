// The page's data file made into files: Module.lanternflyData, taken once and let go.
#include "WebResources.h"

#include <emscripten/emscripten.h>

#include <utility>

namespace {

std::function<void()> g_ready;

}  // namespace

// clang-format off
EM_JS(void, lanternfly_resources_wait, (), {
    function mount() {
        var data = Module.lanternflyData;
        Module.lanternflyData = null;
        Module.onData = null;
        var bytes = new Uint8Array(data.bytes);
        var folders = {};
        data.files.forEach(function (file) {
            var name = file.filename;
            var folder = name.slice(0, name.lastIndexOf("/")) || "/";
            if (!folders[folder]) FS.mkdirTree(folder);
            folders[folder] = true;
            FS.createDataFile(name, null, bytes.subarray(file.start, file.end), true, true, true);
        });
        _lanternfly_resources_mounted();
    }
    if (Module.lanternflyData) mount(); else Module.onData = mount;
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void lanternfly_resources_mounted() {
    if (g_ready) std::exchange(g_ready, nullptr)();
}

namespace lf::web {

void WhenResourcesArrive(std::function<void()> ready) {
    g_ready = std::move(ready);
    lanternfly_resources_wait();
}

}  // namespace lf::web
