#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Cuemender needs to build, run and test.
# Only packages that are missing are installed; nothing is downloaded any other way.
set -e

PACKAGES="build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev libqt6opengl6-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libwebrtc-audio-processing-dev libfftw3-dev espeak-ng python3
  libuchardet-dev libyuv-dev
  ffmpeg mencoder xvfb xauth imagemagick fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils appstream pulseaudio dpkg-dev
  clang libclang-rt-14-dev clang-format
  qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools qt6-translations-l10n"
# Only the benchmarks use these (a same-run comparison with another frame server); the program
# never links them.
BENCH_PACKAGES="libffms2-dev libmpv-dev"
PACKAGES="$PACKAGES $BENCH_PACKAGES"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

[ -z "$missing" ] && exit 0

SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi

echo "Installing:$missing"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
