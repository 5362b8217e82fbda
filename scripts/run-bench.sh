#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark binary of the build, one after the other.
set -e
BUILD=${1:-build}
export QT_QPA_PLATFORM=offscreen
for b in "$BUILD"/bench/*/*_bench "$BUILD"/bench/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.5
done
