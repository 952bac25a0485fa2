#!/usr/bin/env bash
# The menu entry and the software-centre metadata pass Debian's validators, and `cmake --install`
# lays out the program, the entry, the metainfo and every icon size where desktops look for them.
source "$(dirname "$0")/../common.sh"
cd "$ROOT"

# DOPPLER_BUILD_DIR lets a developer check another build tree than script/test's.
build="${DOPPLER_BUILD_DIR:-build/release}"
source "$build/appfacts.sh"
desktop=resources/desktop/$app_id.desktop
metainfo=resources/desktop/$app_id.metainfo.xml

# Hints (such as Science being a main category too) are advice; warnings and errors fail.
report=$(desktop-file-validate "$desktop" 2>&1) || { echo "$report"; exit 1; }
if grep -E ' (error|warning): ' <<< "$report"; then exit 1; fi
[[ -n "$report" ]] && echo "$report"
# Pedantic as well: the one remark allowed is on the capitals of the reverse-DNS id, the name the
# desktop already knows the program by.
report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || { echo "$report"; exit 1; }
if grep -E '^[A-Z]: ' <<< "$report" | grep -v ': cid-contains-uppercase-letter$'; then echo "$report"; exit 1; fi
# The project has no public home: no homepage, screenshot or other address that does not exist.
if grep -nE '[a-z]+://|<url' "$metainfo" "$desktop"; then echo "an address in the desktop files"; exit 1; fi

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix /usr > /dev/null
appstreamcli validate-tree --no-net "$stage"

mapfile -t expected < <(installed_files "$build")
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$stage" && find . -type f -printf '%P\n' | sort) \
    || { echo "installed files differ from the expected list (< expected, > installed)"; exit 1; }

# Each icon is a PNG of the size its folder names, and the entry starts the installed binary.
/usr/bin/python3 - "$stage/usr/share/icons/hicolor" <<'PY'
import pathlib, struct, sys
for png in sorted(pathlib.Path(sys.argv[1]).glob("*/apps/*.png")):
    data = png.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{png}: not a PNG"
    width, height = struct.unpack(">II", data[16:24])
    folder = png.parent.parent.name
    assert folder == f"{width}x{height}", f"{png}: {width}x{height} in {folder}"
PY
grep -qx "Exec=doppler-effect" "$stage/usr/share/applications/$app_id.desktop"
[[ -x "$stage/usr/bin/doppler-effect" ]]
echo "desktop integration: validators pass, ${#expected[@]} files installed"
