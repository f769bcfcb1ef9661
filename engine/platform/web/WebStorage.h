// The browser's lasting storage for the writable directory. The directory lives on Emscripten's IDBFS:
// it is loaded from the page's IndexedDB once at start, before the game may read a save, and written
// back after every completed write (FileUtils' write listener; a save's atomic replace included). One
// write-back runs at a time, and writes made meanwhile are written back after it. A browser that
// refuses storage (private mode, no IndexedDB, the quota spent) leaves the directory in memory: the game
// plays on with what it had, and the page hears of it (Module.onStorage("refused" or "failed", reason))
// so it can say once that saves will not be kept. What IndexedDB held stays as it was: a write-back is
// one transaction, committed whole or not at all.
#pragma once

#include <functional>
#include <string>

namespace lf::web {

// Mounts `dir` (absolute), loads it, makes it the FileUtils writable path with the write-back as its
// write listener, then calls `ready` with whether saves will last (false: storage refused). Returns at
// once; `ready` runs from the browser's event loop.
void UseLastingWritableDirectory(const std::string& dir, std::function<void(bool lasting)> ready);

}  // namespace lf::web
