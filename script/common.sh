# Shared by script/run and script/test: install what is missing, then configure and build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Installs the packages of script/packages.txt needed for the given use (run or test).
ensure_packages() {
    local use="$1" missing=() name needed
    while read -r name needed; do
        [[ -z "$name" || "$name" == \#* ]] && continue
        if [[ "$use" == test || "$needed" == run ]]; then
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

# Configures and builds a preset of CMakePresets.json; further arguments go to the configure step.
build_preset() {
    local preset="$1"
    shift
    cmake --preset "$preset" -S "$ROOT" "$@" > /dev/null
    cmake --build --preset "$preset" -j "$(nproc)"
}
