#!/usr/bin/env bash
# Installs what is needed, builds Lanternfly and plays the bundled sample content.
# With a display it opens a window; without one it plays headless for a while and writes
# a screenshot to build/sample.png. The main menu has no buttons yet, so the story is entered
# directly at its first script, "Game_First".
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${LANTERNFLY_SKIP_INSTALL:-0}" != 1 ]; then bash tools/install-deps.sh; fi
cmake -S . -B build -DLANTERNFLY_BENCHMARKS=OFF
cmake --build build -j "$(nproc)" --target lanternfly
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec ./build/lanternfly --start-scene Game_First "$@"
fi
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
./build/lanternfly --start-scene Game_First --headless --frames 600 --screenshot 599:build/sample.png "$@"
echo "No display: played 600 frames headless; see build/sample.png"
