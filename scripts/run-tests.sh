#!/bin/sh
# Runs every test headless: Qt on its offscreen platform, sound through a PulseAudio null sink
# when PulseAudio is there (the tests fall back to silent playback otherwise).
set -e
BUILD=${1:-build}
export QT_QPA_PLATFORM=offscreen
if command -v pulseaudio >/dev/null 2>&1 && [ -z "${CUEMENDER_NO_PULSE:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  pulseaudio --daemonize=yes --exit-idle-time=-1 -n \
    --load="module-null-sink sink_name=null" --load=module-native-protocol-unix >/dev/null 2>&1 || true
  trap 'pulseaudio --kill >/dev/null 2>&1 || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
cd "$BUILD"
ctest --output-on-failure --timeout 600 -j2
