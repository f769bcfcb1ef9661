// The game's resources in a browser. The page fetches the data files itself (a progress bar, each
// file's size and SHA-256 checked) while the game starts, and hands each over when it is whole and
// checked, appending {bytes: ArrayBuffer, files: [{filename, start, end}, ...], index, count} to
// Module.lanternflyData (an array it makes) and calling Module.onData() when that is set. `files` is
// the file packager's list of where each resource lies in the bytes; part 0 holds what the first
// picture needs. The files are made in the in-memory file system as views of the page's buffers,
// without a copy.
#pragma once

#include <functional>

namespace lf::web {

// Calls `firstPicture` once the page's first part is in the file system, and `complete` once every
// part is (a part arriving before the first waits for it): before returning for what is there
// already, else from the browser's event loop as the page hands the parts over.
void WhenResourcesArrive(std::function<void()> firstPicture, std::function<void()> complete);

}  // namespace lf::web
