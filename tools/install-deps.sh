#!/usr/bin/env bash
# Installs everything Lanternfly needs to build, run and test, from Debian's packages only.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# Another apt run (an engineer's, an automatic update) may hold apt's locks: wait for them, up to 10
# minutes. The install waits by apt's lock timeout; the update, which that option does not cover (its lock
# is the package lists'), is tried again while the lock is held.
APT=(apt-get -o DPkg::Lock::Timeout=600)
for attempt in $(seq 120); do
    # Its messages are kept to tell a held lock from other failures; its output goes on as it comes.
    if errors="$($SUDO "${APT[@]}" update 2>&1 >&3)"; then break; fi
    echo "$errors" >&2
    if [[ "$errors" != *"Could not get lock"* || "$attempt" -eq 120 ]]; then exit 100; fi
    sleep 5
done 3>&1
$SUDO "${APT[@]}" install -y --no-install-recommends \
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
