#!/usr/bin/env bash
# Builds Lanternfly for web browsers (WebAssembly) with Debian's Emscripten, into build-web/web/: the
# page (index.html), its host script, the game (lanternfly.js and .wasm) and its data (lanternfly.data).
#
# SDL2, SDL2_image, SDL2_ttf with FreeType, SDL2_mixer, TinyXML and xxHash are built from Debian's
# source packages (`apt-get source`, Debian's patches applied, then ours from tools/web-patches/, each
# named SOURCE_WHAT.patch after the source package it patches) into a prefix outside the checkout,
# keyed by the libraries', the toolchain's and our patches' versions: LANTERNFLY_WEB_CACHE, by default
# ~/.cache/lanternfly-web.
# A later run with the same versions reuses it; a new machine builds it afresh. Emscripten's own ports
# (-sUSE_SDL=2 and friends) download from elsewhere and are never used.
#
# The sample content is drawn by the native tools, so the native build (build/, or LANTERNFLY_NATIVE_BUILD)
# makes it first.
#
# Usage: bash tools/build-web.sh [build-dir]    (default build-web)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
if [ "${LANTERNFLY_SKIP_INSTALL:-0}" != 1 ]; then
    bash tools/install-deps.sh
    bash tools/install-web-deps.sh
fi
build="${1:-build-web}"
native="${LANTERNFLY_NATIVE_BUILD:-build}"
jobs="${LANTERNFLY_JOBS:-$(nproc)}"

# Bump when the way the libraries are configured below changes, so that cached prefixes are rebuilt.
recipe=1
sources=(libsdl2 freetype libsdl2-image libsdl2-ttf libsdl2-mixer tinyxml xxhash)
# The source package versions apt would fetch now, and the toolchain's version: the cache key.
key="recipe $recipe; emscripten $(dpkg-query -W -f '${Version}' emscripten)"
for pkg in "${sources[@]}"; do
    dsc="$(apt-get source --print-uris --only-source "$pkg" | grep -o "[^/]*\.dsc'" | tr -d "'")"
    if [ -z "$dsc" ]; then
        echo "build-web: apt has no source of $pkg (is the deb-src entry there? run tools/install-web-deps.sh)" >&2
        exit 1
    fi
    key+="; $dsc"
done
patches=(tools/web-patches/*.patch)
key+="; patches $(cat "${patches[@]}" | sha256sum | cut -c1-16)"
cache="${LANTERNFLY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lanternfly-web}"
slot="$cache/$(printf '%s' "$key" | sha256sum | cut -c1-16)"
prefix="$slot/prefix"

# Configures, builds and installs one CMake project into the prefix. The libraries built on SDL2 must
# find ours: Emscripten's toolchain file searches its sysroot, whose sdl2-config.cmake is the port's.
cmake_install() {
    local src="$1"
    shift
    emcmake cmake -S "$src" -B "$src/build-web" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF "$@" \
        >"$src/configure.log" || { cat "$src/configure.log"; return 1; }
    cmake --build "$src/build-web" -j "$jobs" >"$src/build.log" || { tail -50 "$src/build.log"; return 1; }
    cmake --install "$src/build-web" >/dev/null
}

build_libraries() {
    rm -rf "$slot"
    mkdir -p "$slot/src"
    printf '%s\n' "$key" >"$slot/key.txt"
    local src="$slot/src"
    (cd "$src" && apt-get source --only-source "${sources[@]}" >fetch.log 2>&1) || {
        cat "$src/fetch.log"
        return 1
    }
    dir() { find "$src" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }
    local patch name
    for patch in "${patches[@]}"; do
        name="$(basename "$patch")"
        echo "build-web: patching ${name%%_*} ($name)"
        patch --quiet -p1 -d "$(dir "${name%%_*}")" <"$patch"
    done
    echo "build-web: SDL2"
    cmake_install "$(dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
    echo "build-web: FreeType"
    cmake_install "$(dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    echo "build-web: SDL2_image (stb_image for PNG and JPEG)"
    cmake_install "$(dir libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON \
        -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF \
        -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
        -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
        -DSDL2IMAGE_XV=OFF
    echo "build-web: SDL2_ttf (FreeType)"
    cmake_install "$(dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
    echo "build-web: SDL2_mixer (stb_vorbis for Ogg, WAV)"
    cmake_install "$(dir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_OPUS=OFF \
        -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF
    echo "build-web: TinyXML (as Debian builds it: STL strings)"
    local xml
    xml="$(dir tinyxml)"
    mkdir -p "$prefix/include" "$prefix/lib"
    for f in tinyxml tinyxmlparser tinyxmlerror; do
        em++ -O2 -DTIXML_USE_STL -c "$xml/$f.cpp" -o "$xml/$f.o"
    done
    emar rcs "$prefix/lib/libtinyxml.a" "$xml/tinyxml.o" "$xml/tinyxmlparser.o" "$xml/tinyxmlerror.o"
    install -m 644 "$xml/tinyxml.h" "$prefix/include/"
    echo "build-web: xxHash (its header; the game compiles it inline)"
    install -m 644 "$(dir xxhash)/xxhash.h" "$prefix/include/"
    # The sources are not needed once installed; the stamp says the prefix is complete.
    rm -rf "$src"
    touch "$slot/complete"
}

if [ -f "$slot/complete" ]; then
    echo "build-web: libraries from $prefix"
else
    echo "build-web: building the libraries into $prefix"
    build_libraries
fi

# The sample content, drawn by the native build.
cmake -S . -B "$native" >/dev/null
cmake --build "$native" -j "$jobs" --target lanternfly_resources >/dev/null

emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DLANTERNFLY_WEB_RESOURCES="$root/$native/resources" \
    -DLANTERNFLY_WERROR=ON "${@:2}" >/dev/null
cmake --build "$build" -j "$jobs" --target lanternfly_web
echo "build-web: the page is in $build/web/ (serve it with: bash tools/run-web.sh)"
