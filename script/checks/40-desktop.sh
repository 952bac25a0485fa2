#!/usr/bin/env bash
# The menu entry and the software-centre metadata pass Debian's validators, and `cmake --install`
# lays out the program, the entry, the metainfo and every icon size where desktops look for them.
source "$(dirname "$0")/../common.sh"
cd "$ROOT"

app_id=io.github.dopplereffect.DopplerEffect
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
# DOPPLER_BUILD_DIR lets a developer check another build tree than script/test's.
DESTDIR="$stage" cmake --install "${DOPPLER_BUILD_DIR:-build/release}" --prefix /usr > /dev/null
appstreamcli validate-tree --no-net "$stage"

expected=(
    "usr/bin/doppler-effect"
    "usr/share/applications/$app_id.desktop"
    "usr/share/doc/doppler-effect/changelog.Debian.gz"
    "usr/share/doc/doppler-effect/copyright"
    "usr/share/doc/doppler-effect/model.md"
    "usr/share/doc/doppler-effect/images/subsonic-0.5.png"
    "usr/share/doc/doppler-effect/images/sonic-1.0.png"
    "usr/share/doc/doppler-effect/images/supersonic-2.0.png"
    "usr/share/lintian/overrides/doppler-effect"
    "usr/share/man/man1/doppler-effect.1.gz"
    "usr/share/man/ja/man1/doppler-effect.1.gz"
    "usr/share/metainfo/$app_id.metainfo.xml"
)
for size in 16 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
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
