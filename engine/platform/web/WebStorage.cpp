// IDBFS behind the writable directory: the mount and load at start, the write-backs after saves.
#include "WebStorage.h"

#include <emscripten/emscripten.h>

#include <utility>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {

// Kept here because the load finishes in a later callback, when the caller's string may be gone.
std::string g_directory;
std::function<void(bool)> g_ready;
bool g_lasting = false;

}  // namespace

// clang-format off
EM_JS(void, lanternfly_storage_mount, (const char* directory), {
    var path = UTF8ToString(directory);
    var state = Module.lanternflyStorage = {busy: false, again: false, failed: false, writes: 0};
    try {
        FS.mkdirTree(path);
        // Without IndexedDB (some private modes) IDBFS would stop the module: the folder stays in memory.
        if (typeof indexedDB == "undefined" || !indexedDB) throw new Error("this browser gives the page no IndexedDB");
        // Mounting only attaches the folder; its files arrive with FS.syncfs(true), which copies
        // from IndexedDB into memory.
        FS.mount(IDBFS, {}, path);
    } catch (error) {
        // A refusal is remembered and goes through loaded() like a failed load, so the C++ side is
        // called either way and the game can start.
        state.refused = String(error && error.message || error);
    }
    function loaded(error) {
        if (error) {
            state.refused = String(error && error.message || error);
            if (Module.onStorage) Module.onStorage("refused", state.refused);
        }
        _lanternfly_storage_loaded(error ? 0 : 1);
    }
    if (state.refused) loaded(state.refused); else FS.syncfs(true, loaded);
});

// Merges requests: while one write-back runs, further calls only set `again`. Three saves during a
// running write-back cause one more, which carries them all.
EM_JS(void, lanternfly_storage_write_back, (), {
    var state = Module.lanternflyStorage;
    if (state.busy) {
        state.again = true;
        return;
    }
    state.busy = true;
    FS.syncfs(false, function done(error) {
        if (error) {
            // The page hears of the first failure only, but later saves still try to write back.
            if (!state.failed && Module.onStorage) Module.onStorage("failed", String(error && error.message || error));
            state.failed = true;
        } else {
            state.writes++;
        }
        if (state.again) {
            state.again = false;
            // `busy` stays true through the repeat, so no second chain can start beside it.
            FS.syncfs(false, done);
        } else {
            state.busy = false;
        }
    });
});
// clang-format on

// Called by lanternfly_storage_mount's load when IndexedDB answered (ok 1) or refused (ok 0).
extern "C" EMSCRIPTEN_KEEPALIVE void lanternfly_storage_loaded(int ok) {
    g_lasting = ok != 0;
    if (!g_lasting)
        lf::Log(lf::LogLevel::Warning,
                "Storage: the browser keeps no saves; saves last until the page closes");
    lf::FileUtils* files = lf::FileUtils::getInstance();
    files->setWritablePath(g_directory);
    files->setWriteListener([](const std::string&) {
        if (g_lasting) lanternfly_storage_write_back();
    });
    // Empties g_ready before the call, so the callback runs once and is released afterwards.
    if (g_ready) std::exchange(g_ready, nullptr)(g_lasting);
}

namespace lf::web {

void UseLastingWritableDirectory(const std::string& dir, std::function<void(bool lasting)> ready) {
    // Both globals are set before the mount, because a refusal calls lanternfly_storage_loaded
    // from within it.
    g_directory = dir;
    g_ready = std::move(ready);
    lanternfly_storage_mount(dir.c_str());
}

}  // namespace lf::web
