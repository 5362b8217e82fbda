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

# Sound as broadcast recordings have it: the channels, the rate or the sample format change
# midway without a gap (around adverts), and one stray timestamp 1000 hours ahead. A short
# moving picture goes with each, as in a recording.
piece() { rate=$1; seconds=$2; shift 2; ffmpeg -nostdin -hide_banner -loglevel error -y \
  -f lavfi -i "sine=frequency=440:sample_rate=$rate:duration=$seconds" "$@"; }
piece 48000 0.1 -ac 6 -c:a ac3 -b:a 192k -f ac3 "$TMP/51.ac3"
piece 48000 0.1 -ac 2 -c:a ac3 -b:a 96k -f ac3 "$TMP/20.ac3"
piece 44100 0.1 -ac 6 -c:a ac3 -b:a 192k -f ac3 "$TMP/51-44k.ac3"
cat "$TMP/51.ac3" "$TMP/20.ac3" "$TMP/51.ac3" >"$TMP/channels.ac3"
cat "$TMP/51.ac3" "$TMP/51-44k.ac3" "$TMP/51.ac3" >"$TMP/rate.ac3"
PICTURE="-f lavfi -i testsrc2=size=32x24:rate=25"
SMALL="-frames:v 8 -c:v mpeg2video -g 4 -q:v 16"
for change in channels rate; do
  ffmpeg -nostdin -hide_banner -loglevel error -y $PICTURE -f ac3 -i "$TMP/$change.ac3" $SMALL -c:a copy \
    -f matroska "$OUT/ac3-$change.mkv"
  ffmpeg -nostdin -hide_banner -loglevel error -y $PICTURE -f ac3 -i "$TMP/$change.ac3" $SMALL -c:a copy \
    -f mpegts "$OUT/ac3-$change.ts"
done
# SMPTE 302M carries its sample size and channels in every packet.
piece 48000 0.01 -ac 2 -c:a s302m -strict -2 -sample_fmt s32 -f mpegts "$TMP/s302m-24.ts"
piece 48000 0.01 -ac 4 -c:a s302m -strict -2 -sample_fmt s16 -f mpegts "$TMP/s302m-16.ts"
printf "file '%s'\nfile '%s'\nfile '%s'\n" "$TMP/s302m-24.ts" "$TMP/s302m-16.ts" "$TMP/s302m-24.ts" >"$TMP/s302m.list"
ffmpeg -nostdin -hide_banner -loglevel error -y -f concat -safe 0 -i "$TMP/s302m.list" -c copy \
  -f mpegts "$OUT/s302m-format.ts"
piece 48000 0.5 -c:a aac -b:a 32k "$TMP/tone.mka"
ffmpeg -nostdin -hide_banner -loglevel error -y $PICTURE -i "$TMP/tone.mka" $SMALL -c:a copy \
  -bsf:a 'setts=pts=if(eq(N\,10)\,PTS+3600000000\,PTS)' -f matroska "$OUT/aac-stray-stamp.mkv"
