#!/usr/bin/python3
"""Finds the Debian mirror this machine's apt already uses, so that no mirror address has to be
written into the project: the first archive entry for the running release, read in apt's own order
(/etc/apt/sources.list, then the *.list and *.sources files of /etc/apt/sources.list.d/ by name).

    debianmirror.py [--root DIR]

Prints DEBIAN_MIRROR when it is set, else the mirror of apt's configuration; when neither gives
one, says on stderr how to set DEBIAN_MIRROR and exits 1. --root reads DIR/etc instead of /etc
(the test hands in sample files that way).
"""

import argparse
import os
import re
import sys
from dataclasses import dataclass

# Methods debootstrap can fetch from; cdrom:, mirror+file: and the like it cannot.
USABLE_SCHEMES = ("http", "https", "ftp", "file")
# apt ignores files in sources.list.d whose names hold other characters, or other extensions.
SOURCE_FILE_NAME = re.compile(r"^[A-Za-z0-9_.\-]+\.(list|sources)$")
# A word of a one-line entry: anything but white space, where a [...] may hold white space.
BRACKETED_WORD = re.compile(r"(?:[^\s\[]+|\[[^\]]*\]?)+")


@dataclass
class Entry:
    """One repository entry, whichever format it was written in."""
    types: list
    uris: list
    suites: list
    components: list


def classic_entries(text):
    """Entries of the one-line format: `deb [options] uri suite component...`; `#` starts a
    comment anywhere on a line."""
    for line in text.splitlines():
        # As apt reads them, brackets hold spaces: in the options and in a cdrom: URI.
        words = BRACKETED_WORD.findall(line.split("#", 1)[0])
        if len(words) > 1 and words[1].startswith("["):
            del words[1]  # the options say nothing about where the archive is
        if len(words) < 3:
            continue
        yield Entry([words[0]], [words[1]], [words[2]], words[3:])


def deb822_stanzas(text):
    """The stanzas of a deb822 file as dictionaries with lower-case field names. Comment lines
    may stand anywhere; a line starting with white space continues the field before it."""
    stanza, field = {}, None
    for line in text.splitlines() + [""]:
        if line.startswith("#"):
            continue
        if not line.strip():
            if stanza:
                yield stanza
            stanza, field = {}, None
        elif line[0] in " \t":
            if field is not None:
                stanza[field] += "\n" + line.strip()
        elif ":" in line:
            name, value = line.split(":", 1)
            field = name.strip().lower()
            stanza[field] = value.strip()


def deb822_entries(text):
    for stanza in deb822_stanzas(text):
        if stanza.get("enabled", "yes").strip().lower() == "no":
            continue
        yield Entry(stanza.get("types", "").split(), stanza.get("uris", "").split(),
                    stanza.get("suites", "").split(), stanza.get("components", "").split())


def source_files(root):
    """The files apt reads, in the order it reads them."""
    etc = os.path.join(root, "etc", "apt")
    files = [os.path.join(etc, "sources.list")]
    parts = os.path.join(etc, "sources.list.d")
    if os.path.isdir(parts):
        files += [os.path.join(parts, name) for name in sorted(os.listdir(parts))
                  if SOURCE_FILE_NAME.match(name)]
    return [path for path in files if os.path.isfile(path)]


def entries(root):
    for path in source_files(root):
        with open(path, encoding="utf-8", errors="replace") as file:
            text = file.read()
        yield from (deb822_entries if path.endswith(".sources") else classic_entries)(text)


def running_codename(root):
    """VERSION_CODENAME of the running release, e.g. bookworm; None when os-release has none."""
    for path in (os.path.join(root, "etc", "os-release"), os.path.join(root, "usr", "lib", "os-release")):
        if os.path.isfile(path):
            with open(path, encoding="utf-8", errors="replace") as file:
                for line in file:
                    name, _, value = line.strip().partition("=")
                    if name == "VERSION_CODENAME":
                        return value.strip("\"'") or None
            return None
    return None


def is_debian_archive(entry, codename):
    """A binary-package entry for the release itself (not its -updates or -security suites) with
    Debian's main component; third-party archives rarely carry both."""
    return ("deb" in entry.types and codename in entry.suites and "main" in entry.components)


def debian_mirror(root="/"):
    """The first usable URI of the first Debian archive entry for the running release, or None."""
    codename = running_codename(root)
    if codename is None:
        return None
    for entry in entries(root):
        if is_debian_archive(entry, codename):
            for uri in entry.uris:
                if uri.split(":", 1)[0].lower() in USABLE_SCHEMES:
                    return uri
    return None


def no_mirror_message(root):
    etc = os.path.join(root, "etc")
    codename = running_codename(root)
    if codename is None:
        why = "%s names no release (VERSION_CODENAME) to look for" % os.path.join(etc, "os-release")
    else:
        why = ("apt's configuration\n(%s, %s/*.list and *.sources)\nlists no `deb` entry for %s "
               "with component main" % (os.path.join(etc, "apt", "sources.list"),
                                   os.path.join(etc, "apt", "sources.list.d"), codename))
    return ("no Debian mirror to install from: DEBIAN_MIRROR is not set, and %s.\n"
            "Set DEBIAN_MIRROR to the address of a Debian archive mirror you may use, such as the one\n"
            "your machines take their packages from:\n"
            "    DEBIAN_MIRROR=<address of the mirror> script/install-deb" % why)


def main():
    parser = argparse.ArgumentParser(description="Prints the Debian mirror to use: DEBIAN_MIRROR, "
                                     "else the one of this machine's apt configuration.")
    parser.add_argument("--root", default="/", metavar="DIR", help="read DIR/etc instead of /etc")
    root = parser.parse_args().root
    mirror = os.environ.get("DEBIAN_MIRROR") or debian_mirror(root)
    if mirror is None:
        print(no_mirror_message(root), file=sys.stderr)
        return 1
    print(mirror)
    return 0


if __name__ == "__main__":
    sys.exit(main())
