#!/usr/bin/env bash
# The whole test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer (the
# sanitize preset, any finding fatal): invalid accesses, leaks and undefined behaviour, such as a
# signed overflow when the frame counter passes 2^31 - 1, fail it. GUI tests run as in the main
# suite: offscreen, and the end-to-end ones on Xvfb.
source "$(dirname "$0")/../common.sh"
cd "$ROOT"
build_preset sanitize
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset sanitize
