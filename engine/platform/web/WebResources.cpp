// The page's data files made into files, each part once, as Module.lanternflyData grows.
#include "WebResources.h"

#include <emscripten/emscripten.h>

#include <utility>

namespace {

std::function<void()> g_firstPicture;
std::function<void()> g_complete;

}  // namespace

// clang-format off
EM_JS(void, lanternfly_resources_wait, (), {
    var mounted = 0;
    var folders = {};
    function mount() {
        var parts = Module.lanternflyData || [];
        for (; mounted < parts.length; ++mounted) {
            var bytes = new Uint8Array(parts[mounted].bytes);
            parts[mounted].files.forEach(function (file) {
                var name = file.filename;
                var folder = name.slice(0, name.lastIndexOf("/")) || "/";
                if (!folders[folder]) FS.mkdirTree(folder);
                folders[folder] = true;
                FS.createDataFile(name, null, bytes.subarray(file.start, file.end), true, true, true);
            });
        }
        if (!parts.length) return;
        var first = parts.some(function (part) { return part.index == 0; });
        _lanternfly_resources_mounted(first ? 1 : 0, first && mounted == parts[0].count ? 1 : 0);
        if (mounted == parts[0].count) Module.onData = null;
    }
    Module.onData = mount;
    mount();
});
// clang-format on

// Called after each hand-over: whether the first part and whether every part is in.
extern "C" EMSCRIPTEN_KEEPALIVE void lanternfly_resources_mounted(int first, int complete) {
    if (first && g_firstPicture) std::exchange(g_firstPicture, nullptr)();
    if (complete && g_complete) std::exchange(g_complete, nullptr)();
}

namespace lf::web {

void WhenResourcesArrive(std::function<void()> firstPicture, std::function<void()> complete) {
    g_firstPicture = std::move(firstPicture);
    g_complete = std::move(complete);
    lanternfly_resources_wait();
}

}  // namespace lf::web
