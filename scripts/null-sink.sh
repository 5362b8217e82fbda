# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the test runners: plays sound into a PulseAudio null sink when PulseAudio is there
# (the tests fall back to silent playback otherwise). Set CUEMENDER_NO_PULSE to skip it.
if command -v pulseaudio >/dev/null 2>&1 && [ -z "${CUEMENDER_NO_PULSE:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  pulseaudio --daemonize=yes --exit-idle-time=-1 -n \
    --load="module-null-sink sink_name=null" --load=module-native-protocol-unix >/dev/null 2>&1 || true
  trap 'pulseaudio --kill >/dev/null 2>&1 || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
