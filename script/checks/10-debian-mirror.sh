#!/usr/bin/env bash
# script/install-deb finds its Debian mirror in the machine's apt configuration: the reading is
# checked on sample deb822 and one-line files, and DEBIAN_MIRROR's override and the message when
# neither gives a mirror.
source "$(dirname "$0")/../common.sh"
python3 "$ROOT/script/lib/test_debianmirror.py"
