#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and replays their corpora in fuzz/corpus/: every input
# that ever found something new must still pass. Fuzzing itself is script/fuzz.
source "$(dirname "$0")/../common.sh"
cd "$ROOT"
build_preset fuzz
ctest --preset fuzz
