#!/usr/bin/env bash
# Builds the browser version (tools/build-web.sh) and serves it on http://127.0.0.1:8000/ until stopped
# (Ctrl+C). LANTERNFLY_WEB_PORT picks another port.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build-web.sh
port="${LANTERNFLY_WEB_PORT:-8000}"
echo "Lanternfly in a browser: http://127.0.0.1:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/web
