#!/usr/bin/env bash
# script/install-deb finds its Debian mirror in the machine's apt configuration, as apt lists it:
# checked on sample deb822 and one-line files handed to apt, with DEBIAN_MIRROR's override and the
# message when neither gives a mirror or apt rejects its configuration.
source "$(dirname "$0")/../common.sh"
python3 "$ROOT/script/lib/test_debianmirror.py"
