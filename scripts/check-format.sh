#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every C++ source git knows of is formatted as .clang-format says. Names the files
# that are not and exits 1; make format formats them. The style is tuned for clang-format 14
# (Debian 12's): other versions may format a few constructs differently.
set -e
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}

if ! command -v "$CLANG_FORMAT" >/dev/null 2>&1; then
  echo "check-format: $CLANG_FORMAT not found; make deps installs it." >&2
  exit 2
fi
version=$("$CLANG_FORMAT" --version | sed -n 's/.*clang-format version \([0-9]*\).*/\1/p')
if [ "$version" != "14" ]; then
  echo "check-format: note: $CLANG_FORMAT is version ${version:-unknown}, the style is tuned for 14." >&2
fi

report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
git ls-files -z '*.cpp' '*.h' | xargs -0 "$CLANG_FORMAT" --dry-run -Werror 2>"$report" || status=$?
[ "$status" = 0 ] && { echo "check-format: every C++ source is formatted."; exit 0; }

unformatted=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' "$report" | sort -u)
if [ -z "$unformatted" ]; then
  # clang-format failed for another reason (a bad .clang-format, a crash): show what it said.
  cat "$report" >&2
  echo "check-format: $CLANG_FORMAT failed (exit $status)." >&2
  exit 2
fi
echo "These files are not formatted as .clang-format says:" >&2
echo "$unformatted" | sed 's/^/  /' >&2
echo "Run 'make format' to format every source (or '$CLANG_FORMAT -i FILE' for one)." >&2
exit 1
