#!/usr/bin/env bash
# CPack builds the .deb; we read its control data and contents without installing it.
source "$(dirname "$0")/../common.sh"
# DOPPLER_BUILD_DIR lets a developer check another build tree than script/test's.
cd "${DOPPLER_BUILD_DIR:-$ROOT/build/release}"
source appfacts.sh

rm -f doppler-effect_*.deb
cpack -G DEB > cpack.log 2>&1 || { cat cpack.log; exit 1; }
deb=$(ls doppler-effect_*.deb)
arch=$(dpkg --print-architecture)
[[ "$deb" == "doppler-effect_${version}-1_${arch}.deb" ]] || { echo "unexpected file name $deb"; exit 1; }
dpkg-deb -I "$deb"

field() { dpkg-deb -f "$deb" "$1"; }
fail() { echo "$deb: $*"; exit 1; }
[[ "$(field Package)" == doppler-effect ]] || fail "wrong package name"
[[ "$(field Version)" == "${version}-1" ]] || fail "wrong version"
[[ "$(field Architecture)" == "$arch" ]] || fail "wrong architecture"
# The project has no public home yet, so no address that does not exist.
[[ -z "$(field Homepage)" ]] || fail "a homepage that does not exist: $(field Homepage)"
# The maintainer is whoever built it, and the changelog is signed by the same.
name_and_address='^[^<]+ <[^@>]+@[^>]+>$'
[[ "$(field Maintainer)" =~ $name_and_address ]] || fail "Maintainer is not Name <address>: $(field Maintainer)"
changelog=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/doppler-effect/changelog.Debian.gz | gzip -dc)
grep -Fq -- " -- $(field Maintainer)  " <<< "$changelog" || fail "the changelog is not signed by the Maintainer: $changelog"

# Run-time needs that no link shows, then libraries dpkg-shlibdeps must have found in the binary.
depends=$(field Depends)
# Package names alone, one a line, without versions or alternatives' bars.
names=$(tr ',|' '\n\n' <<< "$depends" | awk '{ print $1 }')
depends_on() { grep -Fxq "$1" <<< "$names"; }
for package in qt6-qpa-plugins fonts-ipafont-gothic qt6-translations-l10n libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
    depends_on "$package" || fail "Depends lacks $package: $depends"
done
[[ "$(field Recommends)" == qt6-wayland ]] || fail "Recommends is not qt6-wayland: $(field Recommends)"
# Every library the binary links must come from a package it depends on.
binary=$(mktemp -d)
trap 'rm -rf "$binary"' EXIT
dpkg-deb -x "$deb" "$binary"
resolved=$(ldd "$binary/usr/bin/doppler-effect")
for library in $(objdump -p "$binary/usr/bin/doppler-effect" | awk '/NEEDED/ { print $2 }'); do
    path=$(awk -v lib="$library" '$1 == lib && $2 == "=>" { print $3 }' <<< "$resolved")
    [[ -n "$path" ]] || fail "$library is not found on this machine"
    owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null) \
        || fail "no package owns $path"
    owner=${owner%%:*}
    depends_on "$owner" || fail "$library comes from $owner, not in Depends"
done

# Regular files only (mode not starting with d), sorted.
diff <(installed_files . | sed 's|^|./|' | sort) \
     <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort) \
    || fail "contents differ from the expected list (< expected, > in the package)"
dpkg-deb -c "$deb" | awk '$6 == "./usr/bin/doppler-effect" && $1 != "-rwxr-xr-x" { exit 1 }' \
    || fail "the program is not executable"
echo "package: $deb, depends on: $depends"
