#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the PNG icons from their SVG sources (needs rsvg-convert, from librsvg2-bin).
# The PNGs are committed; run this after changing an SVG.
set -e
cd "$(dirname "$0")"
rsvg-convert -w 32 -h 32 about.svg -o about.png
rsvg-convert -w 32 -h 32 cuemender.svg -o cuemender.png
for size in 48 64 128 256; do
  rsvg-convert -w $size -h $size cuemender.svg -o cuemender-$size.png
done
