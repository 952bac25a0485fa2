#!/usr/bin/env bash
# Debian's own package checker accepts the .deb that 50-package.sh built: no error, no warning.
# The one override it carries is explained in resources/debian/lintian-overrides.
source "$(dirname "$0")/../common.sh"
# DOPPLER_BUILD_DIR lets a developer check another build tree than script/test's.
cd "${DOPPLER_BUILD_DIR:-$ROOT/build/release}"

deb=$(ls doppler-effect_*.deb 2> /dev/null) || { cpack -G DEB > cpack.log 2>&1 || { cat cpack.log; exit 1; }; deb=$(ls doppler-effect_*.deb); }
source appfacts.sh
# Where no one set a maintainer's address (see cmake/maintainer.cmake) the package carries the user
# at this host, which need not be a mail domain: its address is then not Debian's to judge.
unchecked=()
if [[ "$maintainer_configured" != ON ]]; then
    echo "lintian: no maintainer address set (DEBEMAIL or git's user.email); the address checks are left out"
    unchecked=(--suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog,root-in-contact)
fi
# Informational tags are shown but do not fail; root is what a fresh machine's script/test runs as.
lintian -I "${unchecked[@]}" --fail-on error,warning "$deb" 2>&1 | grep -v '^running with root privileges' || true
lintian "${unchecked[@]}" --fail-on error,warning "$deb" > /dev/null 2>&1 || { echo "lintian: $deb has errors or warnings"; exit 1; }

# The manual pages, as `man` shows them: what the program does, no arguments, no settings, and
# where the teachers' page is, a page the package holds.
contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
# Plain text: col drops the overstriking that stands for bold and underline.
page() { LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$contents/usr/share/man/$1/doppler-effect.1.gz" 2>&1 | col -b; }
# Line breaks fall anywhere: English is read with its spaces squeezed, Japanese without any.
english=$(page man1 | tr -s ' \t\n' '   ')
japanese=$(page ja/man1 | tr -d ' \t\n')
for text in "$english" "$japanese"; do
    grep -q 'warning' <<< "$text" && { echo "$text"; echo "the manual page has troff warnings"; exit 1; }
    grep -q '/usr/share/doc/doppler-effect/model.md' <<< "$text" || { echo "no teachers' page in the manual page"; exit 1; }
done
[[ -f "$contents/usr/share/doc/doppler-effect/model.md" ]] || { echo "the teachers' page is not in the package"; exit 1; }
grep -q 'Doppler effect' <<< "$english" && grep -q 'takes no arguments' <<< "$english" && grep -q 'keeps no settings' <<< "$english" \
    || { echo "$english"; echo "the English manual page lacks what the program does, its arguments or its settings"; exit 1; }
grep -q 'ドップラー効果' <<< "$japanese" && grep -q '引数を取りません' <<< "$japanese" && grep -q '設定を保存しません' <<< "$japanese" \
    || { echo "$japanese"; echo "the Japanese manual page lacks what the program does, its arguments or its settings"; exit 1; }
echo "lintian: $deb passes; manual pages in English and Japanese"
