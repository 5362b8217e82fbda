#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the given test binaries of a ThreadSanitizer build one after the other, headless, with
# sound through a PulseAudio null sink when PulseAudio is there. Each binary runs all its tests
# in one process (TSan makes starting a process per test slow). Video is decoded by one thread.
set -e
BUILD=$1
shift
export QT_QPA_PLATFORM=offscreen
# FFmpeg's frame threads hand pictures over through atomics ThreadSanitizer cannot see; with one
# decoding thread a picture is written by the thread that decodes and handed over by our code.
export CUEMENDER_DECODER_THREADS=1
. "$(dirname "$0")/null-sink.sh"
failed=0
for name in "$@"; do
  binary=$(find "$BUILD/tests" -type f -name "$name" -perm -u+x | head -n 1)
  echo "== $name"
  if ! "$binary" --gtest_brief=1; then
    failed=$((failed + 1))
  fi
done
echo "$# binaries, $failed failed"
[ "$failed" -eq 0 ]
