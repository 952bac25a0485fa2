# Shared by script/run and script/test: install what is missing, then configure and build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Installs the packages of script/packages.txt needed for the given use (run, web or test).
ensure_packages() {
    local use="$1" missing=() name needed
    while read -r name needed; do
        [[ -z "$name" || "$name" == \#* ]] && continue
        if [[ "$use" == test || ",$needed," == *",$use,"* ]]; then
            dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" || missing+=("$name")
        fi
    done < "$ROOT/script/packages.txt"
    ((${#missing[@]} == 0)) && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [[ "$(id -u)" != 0 ]] && sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The files `cmake --install` lays out, relative to the prefix's root, one a line: the one list the
# desktop and package checks compare with what is installed. $1 is the build tree, whose
# appfacts.sh CMake writes from the project's definitions.
installed_files() {
    local app_id version icon_sizes size web_page
    source "$1/appfacts.sh"
    printf '%s\n' "usr/bin/doppler-effect" \
        "usr/share/applications/$app_id.desktop" \
        "usr/share/doc/doppler-effect/changelog.Debian.gz" \
        "usr/share/doc/doppler-effect/copyright" \
        "usr/share/doc/doppler-effect/model.md" \
        "usr/share/doc/doppler-effect/images/subsonic-0.5.png" \
        "usr/share/doc/doppler-effect/images/sonic-1.0.png" \
        "usr/share/doc/doppler-effect/images/supersonic-2.0.png" \
        "usr/share/lintian/overrides/doppler-effect" \
        "usr/share/man/man1/doppler-effect.1.gz" \
        "usr/share/man/ja/man1/doppler-effect.1.gz" \
        "usr/share/metainfo/$app_id.metainfo.xml"
    for size in "${icon_sizes[@]}"; do
        echo "usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    done
    if [[ -n "$web_page" ]]; then
        echo "usr/share/doppler-effect/doppler-effect.html"
        # The site folder built beside the page (web/tools/makesite.py).
        printf 'usr/share/doppler-effect/site/%s\n' index.html manifest.webmanifest sw.js icon-192.png icon-512.png \
            icon-512-maskable.png apple-touch-icon.png
    fi
}

# Configures and builds a preset of CMakePresets.json; further arguments go to the configure step.
build_preset() {
    local preset="$1"
    shift
    cmake --preset "$preset" -S "$ROOT" "$@" > /dev/null
    cmake --build --preset "$preset" -j "$(nproc)"
}
