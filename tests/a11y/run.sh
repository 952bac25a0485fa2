#!/usr/bin/env bash
# Runs tst_atspi.py in a private D-Bus session with Debian's Python (pyatspi lives there,
# not in any other Python on PATH). Exit 77 tells CTest the test was skipped.
set -euo pipefail
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"

skip() { echo "SKIP: $*"; exit 77; }
[[ -n "${DISPLAY:-}" ]] || skip "no X display (script/test runs the tests under xvfb-run)"
command -v dbus-run-session > /dev/null || skip "dbus-run-session missing (Debian: dbus-daemon)"
[[ -x /usr/libexec/at-spi-bus-launcher ]] || skip "the AT-SPI bus launcher is missing (Debian: at-spi2-core)"
command -v xdotool > /dev/null || skip "xdotool missing"
/usr/bin/python3 -c 'import pyatspi, dbus' 2> /dev/null || skip "pyatspi missing (Debian: python3-pyatspi)"

# The session's bus daemon complains that it may not raise its file limit; that is harmless.
exec dbus-run-session -- /usr/bin/python3 "$here/tst_atspi.py" "$program" \
    2> >(grep -v 'Failed to set fd limit' >&2)
