#!/usr/bin/python3
"""Finds the Debian mirror this machine's apt already uses, so that no mirror address has to be
written into the project: the first archive entry for the running release, as apt itself lists
its sources (`apt-get indextargets`: /etc/apt/sources.list, then the *.list and *.sources files of
/etc/apt/sources.list.d/ by name, both formats read by apt's own parser).

    debianmirror.py [--root DIR]

Prints DEBIAN_MIRROR when it is set, else the mirror of apt's configuration; when neither gives
one, says on stderr why and how to set DEBIAN_MIRROR, and exits 1. --root makes apt read DIR/etc
instead of /etc (the test hands in sample files that way).
"""

import argparse
import os
import subprocess
import sys

# Methods debootstrap can fetch from; cdrom:, mirror+file: and the like it cannot.
USABLE_SCHEMES = ("http", "https", "ftp", "file")
FIELDS = "$(REPO_URI)\t$(RELEASE)\t$(COMPONENT)"


class AptError(Exception):
    """apt could not list its sources, typically because it rejects its configuration."""


def apt_sources(root):
    """(URI, suite, component) of each binary-package index apt would fetch, in apt's order. It
    asks apt without its downloaded release files (--no-release-info), so it needs no
    `apt-get update` first."""
    command = ["apt-get", "--no-release-info", "indextargets", "--format", FIELDS, "Created-By: Packages"]
    if root != "/":
        command[1:1] = ["-o", "Dir=" + os.path.abspath(root)]
    try:
        result = subprocess.run(command, capture_output=True, text=True)
    except OSError as error:
        raise AptError("apt-get could not be run: %s" % error) from error
    if result.returncode != 0:
        # apt repeats its errors; each once is enough.
        lines = dict.fromkeys(line for line in result.stderr.splitlines() if line.strip())
        raise AptError("\n".join(lines) or "apt-get exited %d" % result.returncode)
    return [tuple(line.split("\t")) for line in result.stdout.splitlines() if line.count("\t") == 2]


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


def debian_mirror(root="/"):
    """The first usable URI of a Debian archive entry for the running release, or None. An entry
    for the release itself (not its -updates or -security suites) with Debian's main component:
    third-party archives rarely carry both. Raises AptError when apt cannot list its sources."""
    codename = running_codename(root)
    if codename is None:
        return None
    for uri, suite, component in apt_sources(root):
        if suite == codename and component == "main" and uri.split(":", 1)[0].lower() in USABLE_SCHEMES:
            return uri
    return None


def no_mirror_message(root, apt_error=None):
    etc = os.path.join(root, "etc")
    codename = running_codename(root)
    if codename is None:
        why = "%s names no release (VERSION_CODENAME) to look for." % os.path.join(etc, "os-release")
    elif apt_error is not None:
        errors = str(apt_error).splitlines()
        why = "apt could not list its sources:\n" + "\n".join("    " + line for line in errors)
    else:
        why = ("apt's configuration\n(%s, %s/*.list and *.sources)\nlists no `deb` entry for %s "
               "with component main." % (os.path.join(etc, "apt", "sources.list"),
                                   os.path.join(etc, "apt", "sources.list.d"), codename))
    return ("no Debian mirror to install from: DEBIAN_MIRROR is not set, and %s\n"
            "Set DEBIAN_MIRROR to the address of a Debian archive mirror you may use, such as the one\n"
            "your machines take their packages from:\n"
            "    DEBIAN_MIRROR=<address of the mirror> script/install-deb" % why)


def main():
    parser = argparse.ArgumentParser(description="Prints the Debian mirror to use: DEBIAN_MIRROR, "
                                     "else the one of this machine's apt configuration.")
    parser.add_argument("--root", default="/", metavar="DIR", help="read DIR/etc instead of /etc")
    root = parser.parse_args().root
    mirror = os.environ.get("DEBIAN_MIRROR")
    apt_error = None
    if not mirror:
        try:
            mirror = debian_mirror(root)
        except AptError as error:
            apt_error = error
    if not mirror:
        print(no_mirror_message(root, apt_error), file=sys.stderr)
        return 1
    print(mirror)
    return 0


if __name__ == "__main__":
    sys.exit(main())
