#!/usr/bin/env bash
# The one-file page that script/web builds, in headless Chromium: its size, its frames pixel for
# pixel against the desktop's at scale 1 and 2, the commands, the options dialog and its messages,
# the timer, loading from a file and from a local server, and axe-core on the window, the dialog
# and the error box.
source "$(dirname "$0")/../common.sh"
cd "$ROOT"

log=$(mktemp)
trap 'rm -f "$log"' EXIT
page=$(bash script/web 2> "$log" | tail -n 1) || true
[[ -f "$page" ]] || { cat "$log"; echo "script/web built no page"; exit 1; }

# The frames the desktop shows, from the same core built natively.
cmake -S web/tests -B build/web-native -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/web-native -j "$(nproc)" > /dev/null

# axe-core from npm, kept in the build tree. Node's own npm may be there already; Debian's
# otherwise.
tools="$ROOT/build/web-tools"
axe="$tools/node_modules/axe-core/axe.min.js"
if [[ ! -f "$axe" ]]; then
    if ! command -v npm > /dev/null; then
        sudo=()
        [[ "$(id -u)" != 0 ]] && sudo=(sudo)
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends npm
    fi
    mkdir -p "$tools"
    npm install --prefix "$tools" --no-audit --no-fund --loglevel=error axe-core@4 > /dev/null
fi

# Debian's Python: Selenium is its package.
DOPPLER_PAGE="$page" DOPPLER_FRAMEDUMP="$ROOT/build/web-native/framedump" DOPPLER_AXE="$axe" \
    /usr/bin/python3 web/tests/test_page.py
