#!/usr/bin/env bash
# Installs what is needed, builds Lanternfly and plays the bundled sample content from launch.
# With a display it opens a window; without one it plays headless through the title, the menu's
# new game and into the story (tools/run-game-input.txt) and writes a screenshot to build/sample.png.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${LANTERNFLY_SKIP_INSTALL:-0}" != 1 ]; then bash tools/install-deps.sh; fi
cmake -S . -B build -DLANTERNFLY_BENCHMARKS=OFF
# The story authors' tools come with the game (README "For story authors").
cmake --build build -j "$(nproc)" --target lanternfly lanternfly-lint lanternfly-lsp lanternfly-explore
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec ./build/lanternfly "$@"
fi
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
./build/lanternfly --headless --frames 1200 --input tools/run-game-input.txt --screenshot 1199:build/sample.png "$@"
echo "No display: played 1200 frames headless from launch into the story; see build/sample.png"
