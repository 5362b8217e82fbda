#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target of a fuzz build for FUZZ_SECONDS seconds each (60 by default), one after
# the other. Each target starts from its seed corpus in fuzz/corpus/<target> or, for seeds the
# build makes, <build>/seeds/<target>, and keeps what it finds in <build>/corpus/<target>; a crashing input is written to <build>/crashes/. The full
# output of a target goes to <build>/logs/<target>.log. Exits non-zero when any target failed.
set -u
BUILD=${1:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-60}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

failed=""
targets=$(for d in "$ROOT"/fuzz/corpus/*/ "$BUILD"/seeds/*/; do [ -d "$d" ] && basename "$d"; done | sort -u)
for target in $targets; do
  seeds=""
  for d in "$ROOT/fuzz/corpus/$target" "$BUILD/seeds/$target"; do
    [ -d "$d" ] && seeds="$seeds $d"
  done
  mkdir -p "$BUILD/corpus/$target" "$BUILD/crashes" "$BUILD/logs"
  # The window's conversion target allocates inside Qt on every run; checking for leaks after
  # each run would cost most of its speed. Leaks are still reported when it exits.
  extra=""
  [ "$target" = convert ] && extra="-detect_leaks=0"
  # Video files: container tags to splice in, and a bound on time and memory per input.
  [ "$target" = media ] && extra="-dict=$ROOT/fuzz/media.dict -timeout=10 -rss_limit_mb=2048 -max_len=16384"
  echo "fuzz_$target: ${SECONDS_EACH} s"
  if "$BUILD/fuzz_$target" "$BUILD/corpus/$target" $seeds -max_total_time="$SECONDS_EACH" \
       -print_final_stats=1 -artifact_prefix="$BUILD/crashes/$target-" $extra \
       >"$BUILD/logs/$target.log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^#[0-9]+ +DONE' "$BUILD/logs/$target.log" | sed 's/^/  /'
  else
    failed="$failed $target"
    echo "  FAILED, see $BUILD/logs/$target.log:"
    grep -E 'ERROR|SUMMARY|Test unit written' "$BUILD/logs/$target.log" | sed 's/^/  /'
  fi
done
[ -z "$failed" ] || { echo "fuzz targets that failed:$failed"; exit 1; }
