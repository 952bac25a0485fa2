#!/usr/bin/python3
"""Hands sample apt configurations, deb822 and one-line, to apt (apt-get -o Dir=...) and checks
which Debian mirror debianmirror.py finds in each, and what script/install-deb is told when it
finds none or apt rejects the configuration.

    python3 script/lib/test_debianmirror.py

The sample mirrors are local paths (file:) or hosts under .invalid, a name that never resolves.
"""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import debianmirror  # noqa: E402

BOOKWORM = "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION_ID=\"12\"\nVERSION_CODENAME=bookworm\n"
TRIXIE = "VERSION_ID=\"13\"\nVERSION_CODENAME=\"trixie\"\n"

# What a Debian 12 installation writes: comment lines between the fields, the archive first,
# then its security suite from another URI.
DEBIAN_SOURCES = """\
Types: deb
# file:/srv/snapshot/debian
URIs: file:/srv/mirror-a/debian
# URIs: file:/srv/old-mirror/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
# file:/srv/snapshot/debian-security
URIs: file:/srv/mirror-a/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
"""

# Each row: name, the files under the root, the mirror expected (None: none).
CASES = [
    ("deb822 as Debian 12 installs it: the archive, not its security suite",
     {"etc/os-release": BOOKWORM, "etc/apt/sources.list.d/debian.sources": DEBIAN_SOURCES},
     "file:/srv/mirror-a/debian/"),
    ("deb822: the security stanza comes first and is passed over",
     {"etc/os-release": BOOKWORM, "etc/apt/sources.list.d/debian.sources": """\
Types: deb
URIs: file:/srv/mirror-a/debian-security
Suites: bookworm-security
Components: main

Types: deb
URIs: file:/srv/mirror-b/debian
Suites: bookworm
Components: main contrib
"""}, "file:/srv/mirror-b/debian/"),
    ("deb822: several URIs in one stanza, the first wins",
     {"etc/os-release": BOOKWORM, "etc/apt/sources.list.d/debian.sources": """\
Types: deb deb-src
URIs: file:/srv/mirror-b/debian file:/srv/mirror-c/debian
Suites: bookworm
Components: main
"""}, "file:/srv/mirror-b/debian/"),
    ("deb822: URIs folded over lines, the first that debootstrap can fetch from wins",
     {"etc/os-release": BOOKWORM, "etc/apt/sources.list.d/debian.sources": """\
Types: deb
URIs: cdrom:[Debian_GNU/Linux_12.5.0_Bookworm]/
# file:/srv/old-mirror/debian
 file:/srv/mirror-b/debian
 file:/srv/mirror-c/debian
Suites: bookworm
Components: main
"""}, "file:/srv/mirror-b/debian/"),
    ("deb822: a disabled stanza, a source-only stanza and a folded key block come before the archive",
     {"etc/os-release": BOOKWORM, "etc/apt/sources.list.d/debian.sources": """\
# Kept for later.
Types: deb
URIs: file:/srv/disabled/debian
Suites: bookworm
Components: main
Enabled: no

Types: deb-src
URIs: file:/srv/sources-only/debian
Suites: bookworm
Components: main

types: deb
uris: file:/srv/mirror-c/debian
suites: bookworm
components: main
signed-by:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 uris: file:/srv/inside-the-key/debian
 -----END PGP PUBLIC KEY BLOCK-----
"""}, "file:/srv/mirror-c/debian/"),
    ("classic: comments, a commented-out entry, deb-src and options in brackets",
     {"etc/os-release": BOOKWORM, "etc/apt/sources.list": """\
# See sources.list(5).
#deb file:/srv/commented-out/debian bookworm main
deb-src file:/srv/sources-only/debian bookworm main
deb file:/srv/mirror-a/debian-security bookworm-security main
deb [ arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg ] file:/srv/mirror-d/debian bookworm main contrib # the archive
deb file:/srv/mirror-e/debian bookworm main
"""}, "file:/srv/mirror-d/debian/"),
    ("classic: a trailing comment is no component",
     {"etc/os-release": BOOKWORM, "etc/apt/sources.list":
      "deb file:/srv/mirror-d/debian bookworm contrib # non-free and main come from elsewhere\n"
      "deb file:/srv/mirror-e/debian bookworm main\n"},
     "file:/srv/mirror-e/debian/"),
    ("classic: a cdrom entry first, which debootstrap cannot fetch from",
     {"etc/os-release": BOOKWORM, "etc/apt/sources.list":
      "deb cdrom:[Debian GNU/Linux 12.5.0 _Bookworm_ - Official amd64 DVD Binary-1 20240210-11:28]/ bookworm contrib main\n"
      "deb file:/srv/mirror-e/debian bookworm main\n"},
     "file:/srv/mirror-e/debian/"),
    ("both formats: sources.list is read before sources.list.d",
     {"etc/os-release": BOOKWORM, "etc/apt/sources.list": "deb file:/srv/mirror-d/debian bookworm main\n",
      "etc/apt/sources.list.d/debian.sources": DEBIAN_SOURCES},
     "file:/srv/mirror-d/debian/"),
    ("both formats: sources.list.d by name; files apt ignores are not read",
     {"etc/os-release": BOOKWORM,
      "etc/apt/sources.list": "# deb file:/srv/commented-out/debian bookworm main\n",
      "etc/apt/sources.list.d/00-local.list": "deb file:/srv/mirror-e/debian bookworm main\n",
      "etc/apt/sources.list.d/0-disabled.list.disabled": "deb file:/srv/disabled/debian bookworm main\n",
      "etc/apt/sources.list.d/0-saved.sources.save": DEBIAN_SOURCES,
      "etc/apt/sources.list.d/debian.sources": DEBIAN_SOURCES},
     "file:/srv/mirror-e/debian/"),
    ("sources.list.d by name, whatever order the directory lists them in",
     dict({"etc/os-release": BOOKWORM},
          **{"etc/apt/sources.list.d/%s.list" % name: "deb file:/srv/%s/debian bookworm main\n" % name
             for name in ["zulu", "yankee", "x-ray", "whiskey", "victor", "uniform", "tango", "alpha",
                          "sierra", "romeo", "quebec", "papa"]}),
     "file:/srv/alpha/debian/"),
    ("third-party archives before Debian's: other suites, or the release with another component",
     {"etc/os-release": BOOKWORM,
      "etc/apt/sources.list": "deb file:/srv/vendor/apt cloud-sdk-bookworm main\n"
                              "deb [arch=amd64] file:/srv/vendor/linux/debian bookworm stable\n",
      "etc/apt/sources.list.d/nodesource.sources":
          "Types: deb\nURIs: file:/srv/vendor/node\nSuites: nodistro\nComponents: main\n",
      "etc/apt/sources.list.d/debian.sources": DEBIAN_SOURCES},
     "file:/srv/mirror-a/debian/"),
    ("the running release decides: trixie's archive, not bookworm's",
     {"etc/os-release": TRIXIE, "etc/apt/sources.list":
      "deb file:/srv/mirror-a/debian bookworm main\ndeb file:/srv/mirror-f/debian trixie main\n"},
     "file:/srv/mirror-f/debian/"),
    ("os-release under /usr/lib when /etc has none",
     {"usr/lib/os-release": TRIXIE, "etc/apt/sources.list":
      "deb file:/srv/mirror-a/debian bookworm main\ndeb file:/srv/mirror-f/debian trixie main\n"},
     "file:/srv/mirror-f/debian/"),
    ("none: only the release's updates and security suites",
     {"etc/os-release": BOOKWORM, "etc/apt/sources.list":
      "deb file:/srv/mirror-a/debian bookworm-updates main\ndeb file:/srv/mirror-a/debian-security bookworm-security main\n"},
     None),
    ("none: only third-party archives",
     {"etc/os-release": BOOKWORM, "etc/apt/sources.list.d/nodesource.sources":
      "Types: deb\nURIs: file:/srv/vendor/node\nSuites: nodistro\nComponents: main\n"},
     None),
    ("none: every entry commented out or disabled",
     {"etc/os-release": BOOKWORM,
      "etc/apt/sources.list": "# deb file:/srv/mirror-a/debian bookworm main\n",
      "etc/apt/sources.list.d/debian.sources":
          "Types: deb\nURIs: file:/srv/mirror-a/debian\nSuites: bookworm\nComponents: main\nEnabled: no\n"},
     None),
    ("none: no apt configuration at all",
     {"etc/os-release": BOOKWORM}, None),
    ("none: os-release names no release",
     {"etc/os-release": "PRETTY_NAME=\"Debian GNU/Linux trixie/sid\"\n",
      "etc/apt/sources.list": "deb file:/srv/mirror-a/debian bookworm main\n"},
     None),
]

# Configurations apt itself rejects, so that no apt command works: a clear failure, not a guess.
REJECTED = [
    ("one-line: an entry without its suite", "etc/apt/sources.list",
     "deb file:/srv/half-written\ndeb file:/srv/mirror-e/debian bookworm main\n"),
    ("one-line: a bare deb", "etc/apt/sources.list", "deb\ndeb file:/srv/mirror-e/debian bookworm main\n"),
    ("deb822: a URI with spaces", "etc/apt/sources.list.d/debian.sources",
     "Types: deb\nURIs: cdrom:[Debian GNU/Linux 12.5.0 _Bookworm_]/ file:/srv/mirror-b/debian\n"
     "Suites: bookworm\nComponents: main\n"),
]

# Schemes debootstrap fetches from are taken; others are passed over for the next entry.
SCHEMES = [("http", True), ("https", True), ("ftp", True), ("file", True),
           ("cdrom", False), ("mirror+file", False), ("tor+http", False)]


def make_root(files):
    root = tempfile.TemporaryDirectory()
    for path, text in files.items():
        full = os.path.join(root.name, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as file:
            file.write(text)
    return root


def run_script(root, mirror_variable=None, path=None):
    env = {key: value for key, value in os.environ.items() if key != "DEBIAN_MIRROR"}
    if mirror_variable is not None:
        env["DEBIAN_MIRROR"] = mirror_variable
    if path is not None:
        env["PATH"] = path
    return subprocess.run([sys.executable, os.path.join(HERE, "debianmirror.py"), "--root", root],
                          env=env, capture_output=True, text=True)


class DebianMirrorTest(unittest.TestCase):
    def test_mirror_read_from_apt_configuration(self):
        for name, files, expected in CASES:
            with self.subTest(name), make_root(files) as root:
                self.assertEqual(debianmirror.debian_mirror(root), expected)

    def test_only_schemes_debootstrap_can_fetch(self):
        for scheme, usable in SCHEMES:
            uri = "%s://mirror-%s.invalid/debian" % (scheme, scheme.replace("+", "-"))
            files = {"etc/os-release": BOOKWORM, "etc/apt/sources.list":
                     "deb %s bookworm main\ndeb file:/srv/fallback/debian bookworm main\n" % uri}
            with self.subTest(scheme), make_root(files) as root:
                expected = uri + "/" if usable else "file:/srv/fallback/debian/"
                self.assertEqual(debianmirror.debian_mirror(root), expected)

    def test_configuration_apt_rejects(self):
        for name, path, text in REJECTED:
            with self.subTest(name), make_root({"etc/os-release": BOOKWORM, path: text}) as root:
                with self.assertRaisesRegex(debianmirror.AptError, "^E: "):
                    debianmirror.debian_mirror(root)

    def test_what_install_deb_is_told(self):
        found = {"etc/os-release": BOOKWORM, "etc/apt/sources.list.d/debian.sources": DEBIAN_SOURCES}
        missing = {"etc/os-release": BOOKWORM, "etc/apt/sources.list": "# nothing here\n"}
        nameless = {"etc/os-release": "ID=debian\n"}
        rejected = {"etc/os-release": BOOKWORM, REJECTED[0][1]: REJECTED[0][2]}
        # name, files, DEBIAN_MIRROR, exit code, printed mirror, words the message must hold
        rows = [
            ("apt's mirror", found, None, 0, "file:/srv/mirror-a/debian/", []),
            ("DEBIAN_MIRROR overrides apt's mirror", found, "file:/srv/chosen/debian", 0,
             "file:/srv/chosen/debian", []),
            ("DEBIAN_MIRROR where apt has none", missing, "file:/srv/chosen/debian", 0,
             "file:/srv/chosen/debian", []),
            ("an empty DEBIAN_MIRROR counts as unset", found, "", 0, "file:/srv/mirror-a/debian/", []),
            ("neither: says what was read and how to set DEBIAN_MIRROR", missing, None, 1, "",
             ["DEBIAN_MIRROR=", "sources.list.d", "bookworm", "main"]),
            ("no release to look for: says so", nameless, None, 1, "",
             ["DEBIAN_MIRROR=", "VERSION_CODENAME"]),
            ("apt rejects its configuration: passes apt's errors on", rejected, None, 1, "",
             ["DEBIAN_MIRROR=", "apt could not list its sources", "\n    E: ", "sources.list"]),
            ("DEBIAN_MIRROR where apt rejects its configuration", rejected, "file:/srv/chosen/debian", 0,
             "file:/srv/chosen/debian", []),
        ]
        for name, files, variable, code, printed, words in rows:
            with self.subTest(name), make_root(files) as root:
                result = run_script(root, variable)
                self.assertEqual(result.returncode, code, result.stderr)
                self.assertEqual(result.stdout.strip(), printed)
                for word in words:
                    self.assertIn(word, result.stderr)
                self.assertNotRegex(result.stderr, "://", "the message suggests no address")

    def test_without_apt_get(self):
        found = {"etc/os-release": BOOKWORM, "etc/apt/sources.list.d/debian.sources": DEBIAN_SOURCES}
        with make_root(found) as root, tempfile.TemporaryDirectory() as empty:
            result = run_script(root, path=empty)
            self.assertEqual(result.returncode, 1)
            self.assertEqual(result.stdout, "")
            self.assertIn("apt-get could not be run", result.stderr)
            self.assertIn("DEBIAN_MIRROR=", result.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
