#!/usr/bin/env bash
# Runs lsp_nvim_test.lua in a headless Neovim against the given server; exit 77 (skipped) without nvim.
# Usage: run-nvim-lsp-test.sh SERVER STORY RESOURCES
set -euo pipefail
if ! command -v nvim >/dev/null 2>&1; then
    echo "skipped: nvim is not installed (Debian package neovim)"
    exit 77
fi
here="$(cd "$(dirname "$0")" && pwd)"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
# A home of its own: no user configuration, plugins or shada file take part.
HOME="$home" XDG_CONFIG_HOME="$home" XDG_DATA_HOME="$home" XDG_STATE_HOME="$home" XDG_CACHE_HOME="$home" \
    LSP_SERVER="$1" LSP_STORY="$2" LSP_RESOURCES="$3" \
    timeout 60 nvim --headless --clean -n -i NONE -c "luafile $here/lsp_nvim_test.lua" </dev/null
