// The game's resources in a browser. The page fetches the data file itself (a progress bar, the size
// and SHA-256 checked) while the game starts, and hands it over as Module.lanternflyData = {bytes:
// ArrayBuffer, files: [{filename, start, end}, ...]} (the file packager's list of where each file lies
// in it), then calls Module.onData() when that is set. The files are made in the in-memory file system
// as views of the page's buffer, without a copy.
#pragma once

#include <functional>

namespace lf::web {

// Calls `ready` once the page's resources are in the file system: before returning when they are
// there already, else from the browser's event loop when the page hands them over.
void WhenResourcesArrive(std::function<void()> ready);

}  // namespace lf::web
