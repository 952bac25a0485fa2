#!/usr/bin/env bash
# Runs tst_wayland.py in a private D-Bus session with Debian's Python (pyatspi lives there).
# Exit 77 tells CTest the test was skipped.
set -euo pipefail
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"

skip() { echo "SKIP: $*"; exit 77; }
command -v weston > /dev/null || skip "weston missing (Debian: weston)"
command -v weston-screenshooter > /dev/null || skip "weston-screenshooter missing (Debian: weston)"
command -v dbus-run-session > /dev/null || skip "dbus-run-session missing (Debian: dbus-daemon)"
[[ -x /usr/libexec/at-spi-bus-launcher ]] || skip "the AT-SPI bus launcher is missing (Debian: at-spi2-core)"
/usr/bin/python3 -c 'import pyatspi, dbus' 2> /dev/null || skip "pyatspi missing (Debian: python3-pyatspi)"

# The session's bus daemon complains that it may not raise its file limit; that is harmless.
exec dbus-run-session -- /usr/bin/python3 "$here/tst_wayland.py" "$program" \
    2> >(grep -v 'Failed to set fd limit' >&2)
