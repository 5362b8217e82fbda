#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the seed corpus of the media fuzz target into the folder $1: a tiny file (a few KB, a
# dozen moving frames) in each container the player handles, with B-frames where the format
# has them. Needs ffmpeg and mencoder.
set -eu
OUT=$1
mkdir -p "$OUT"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
FRAMES=12
SRC="-f lavfi -i testsrc2=size=64x48:rate=25 -frames:v $FRAMES"
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y $SRC "$@"; }

ff -c:v mpeg4 -vtag XVID -bf 2 -g 6 -q:v 8 -f avi "$TMP/mpeg4.avi"
cp "$TMP/mpeg4.avi" "$OUT/mpeg4-bframes.avi"
# Packed B-frames: two coded pictures in one chunk and an empty chunk after the first.
mencoder -really-quiet "$TMP/mpeg4.avi" -nosound -ovc xvid \
  -xvidencopts fixed_quant=8:max_bframes=2:packed:max_key_interval=6 -of avi -o "$OUT/xvid-packed.avi" \
  >/dev/null 2>&1
ff -c:v mpeg2video -bf 2 -g 6 -q:v 8 -f vob "$OUT/mpeg2.vob"
ff -c:v mpeg1video -bf 2 -g 6 -q:v 8 -f mpeg1video "$OUT/raw.m1v"
ff -c:v libx264 -preset veryfast -crf 35 -bf 3 -g 6 -pix_fmt yuv420p -f matroska "$OUT/h264.mkv"
ff -c:v libx264 -preset veryfast -crf 35 -bf 3 -g 6 -pix_fmt yuv420p -f mp4 "$OUT/h264.mp4"
ff -c:v libx264 -preset veryfast -crf 35 -bf 3 -g 6 -pix_fmt yuv420p -f mpegts "$OUT/h264.ts"
ff -c:v libvpx -b:v 50k -g 6 -f webm "$OUT/vp8.webm"
ff -c:v libtheora -q:v 2 -g 6 -f ogg "$OUT/theora.ogg"
ff -c:v flv1 -g 6 -q:v 8 -f flv "$OUT/flv1.flv"
