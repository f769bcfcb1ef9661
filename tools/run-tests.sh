#!/usr/bin/env bash
# Installs what is needed, builds Lanternfly with warnings as errors and runs every test.
# Usage: bash tools/run-tests.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${LANTERNFLY_SKIP_INSTALL:-0}" != 1 ]; then bash tools/install-deps.sh; fi
build="${1:-build}"
shift || true
cmake -S . -B "$build" -DLANTERNFLY_WERROR=ON "$@"
cmake --build "$build" -j "$(nproc)"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
