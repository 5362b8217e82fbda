#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every test headless: Qt on its offscreen platform, sound through a PulseAudio null sink
# when PulseAudio is there (the tests fall back to silent playback otherwise).
set -e
BUILD=${1:-build}
export QT_QPA_PLATFORM=offscreen
. "$(dirname "$0")/null-sink.sh"
cd "$BUILD"
ctest --output-on-failure --timeout 600 -j2
