#!/usr/bin/env bash
# The one-file page that script/web builds, in headless Chromium: its size, its frames pixel for
# pixel against the desktop's at scale 1 and 2, the commands, the options dialog and its messages,
# the timer, loading from a file and from a local server, and axe-core on the window, the dialog
# and the error box. Then its main flows in WebKitGTK and Firefox ESR too, and the site folder built
# beside it, served by nginx: installing, offline use and a new version, in all three engines.
source "$(dirname "$0")/../common.sh"
cd "$ROOT"

log=$(mktemp)
trap 'rm -f "$log"' EXIT
page=$(bash script/web 2> "$log" | tail -n 1) || true
[[ -f "$page" ]] || { cat "$log"; echo "script/web built no page"; exit 1; }

# The frames the desktop shows, from the same core built natively.
cmake -S web/tests -B build/web-native -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/web-native -j "$(nproc)" > /dev/null

# axe-core and puppeteer-core (which drives the system's Firefox and downloads no browser) from
# npm, kept in the build tree. Node's own npm may be there already; Debian's otherwise.
tools="$ROOT/build/web-tools"
axe="$tools/node_modules/axe-core/axe.min.js"
if [[ ! -f "$axe" || ! -d "$tools/node_modules/puppeteer-core" ]]; then
    if ! command -v npm > /dev/null; then
        sudo=()
        [[ "$(id -u)" != 0 ]] && sudo=(sudo)
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends npm
    fi
    mkdir -p "$tools"
    PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$tools" --no-audit --no-fund --loglevel=error axe-core@4 puppeteer-core@24 > /dev/null
fi

# Debian's Python: Selenium is its package.
DOPPLER_PAGE="$page" DOPPLER_FRAMEDUMP="$ROOT/build/web-native/framedump" DOPPLER_AXE="$axe" \
    /usr/bin/python3 web/tests/test_page.py

# The main flows in Chromium, WebKitGTK (on a display of its own) and Firefox ESR.
DOPPLER_PAGE="$page" DOPPLER_FRAMEDUMP="$ROOT/build/web-native/framedump" DOPPLER_PUPPETEER="$tools" \
    xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/python3 web/tests/test_engines.py

# The site folder served by nginx, in the three engines.
DOPPLER_PAGE="$page" DOPPLER_FRAMEDUMP="$ROOT/build/web-native/framedump" DOPPLER_PUPPETEER="$tools" \
    xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/python3 web/tests/test_site.py
