#!/usr/bin/env bash
# Builds the Debian package of Lanternfly, lanternfly_VERSION_ARCH.deb, in its own build folder (default
# build-deb): the programs compiled with Debian's hardened build flags (dpkg-buildflags), installed under
# /usr and packed by CPack, which asks dpkg-shlibdeps for the library packages they need.
# Usage: bash tools/make-deb.sh [build-dir]; then install it with `sudo apt install ./build-deb/lanternfly_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${LANTERNFLY_SKIP_INSTALL:-0}" != 1 ]; then bash tools/install-deps.sh; fi
build="${1:-build-deb}"
# The dates in the package (changelog, metadata, manual pages) are those of the commit built, not of the day.
SOURCE_DATE_EPOCH="$(git log -1 --format=%ct 2>/dev/null || date +%s)"
export SOURCE_DATE_EPOCH DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DLANTERNFLY_BENCHMARKS=OFF \
    -DCMAKE_C_FLAGS="$(flags CFLAGS) $(flags CPPFLAGS)" -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)"
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/lanternfly_*.deb
(cd "$build" && cpack -G DEB)
ls "$build"/lanternfly_*.deb
