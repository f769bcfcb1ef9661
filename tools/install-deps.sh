#!/usr/bin/env bash
# Installs everything Lanternfly needs to build, run and test, from Debian's packages only.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
    build-essential cmake pkg-config git clang-format clang libclang-rt-14-dev \
    libgtest-dev libgmock-dev googletest libbenchmark-dev \
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
    libpng-dev libtinyxml-dev libxxhash-dev fonts-nanum \
    nlohmann-json3-dev neovim \
    vorbis-tools \
    libegl1 libegl-mesa0 libgl1 libgles2 libgl1-mesa-dri \
    xvfb xauth \
    default-jdk-headless \
    python3 \
    dpkg-dev file help2man lintian desktop-file-utils appstream \
    xvfb xdotool
