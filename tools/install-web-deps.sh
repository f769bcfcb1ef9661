#!/usr/bin/env bash
# Installs what the browser build and its test need, from Debian's packages only: the Emscripten
# toolchain, Chromium for the browser test, Node.js and npm where there is no node yet, and the tools
# that unpack Debian's source packages. Also adds a deb-src entry for every archive apt already uses,
# so that tools/build-web.sh can fetch the libraries' sources with `apt-get source`.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
apt_get() { $SUDO apt-get -o DPkg::Lock::Timeout=600 "$@"; }

# deb-src twins of the enabled deb entries, in a file of our own; rewritten only when they change.
sources_dir=/etc/apt/sources.list.d
wanted="$(mktemp)"
trap 'rm -f "$wanted"' EXIT
for file in "$sources_dir"/*.sources; do
    [ -e "$file" ] || continue
    [ "$file" = "$sources_dir/lanternfly-deb-src.sources" ] && continue
    # deb822: one paragraph per entry; keep those whose Types has deb, as deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*[[:space:]]deb([[:space:]]|$)/ && !/(^|\n)Enabled:[[:space:]]*no/ {
             sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$file" >>"$wanted"
done
if [ -f /etc/apt/sources.list ]; then
    # One-line entries: "deb [options] URI suite components".
    sed -n 's/^[[:space:]]*deb[[:space:]]/Types: deb-src\n&/p' /etc/apt/sources.list | awk '
        /^Types:/ { print; next }
        { n = split($0, w, /[[:space:]]+/); i = 2
          key = ""
          if (w[i] ~ /^\[/) {
              for (; ; i++) { o = w[i]; gsub(/[][]/, "", o); if (o ~ /^signed-by=/) key = substr(o, 11)
                              if (w[i] ~ /\]$/) break }
              i++
          }
          printf "URIs: %s\nSuites: %s\n", w[i], w[i + 1]
          if (key != "") printf "Signed-By: %s\n", key
          printf "Components:"
          for (j = i + 2; j <= n; j++) printf " %s", w[j]
          printf "\n\n" }' >>"$wanted"
fi
if ! cmp -s "$wanted" "$sources_dir/lanternfly-deb-src.sources"; then
    $SUDO install -m 0644 "$wanted" "$sources_dir/lanternfly-deb-src.sources"
fi

apt_get update
packages=(emscripten chromium dpkg-dev python3)
# Debian's Node.js and npm only where no node is installed (a node from elsewhere is kept as it is).
if ! command -v node >/dev/null; then packages+=(nodejs npm); fi
if ! command -v npm >/dev/null && command -v node >/dev/null && dpkg -s nodejs 2>/dev/null |
        grep -q '^Version: .*deb'; then
    packages+=(npm)
fi
apt_get install -y --no-install-recommends "${packages[@]}"
