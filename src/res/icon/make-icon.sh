#!/bin/sh
# Renders an icon's vector drawing (app-icon.svg, due-icon.svg) at every size that Windows
# asks for, 16 to 64 pixels for lists, captions and the notification area at 100 % to 200 %
# and 256 for large views, and packs the images into one .ico file: full colour with alpha,
# the 256-pixel image PNG-compressed, as Windows Vista and later read it. A size with a drawing
# of its own beside the icon's (ICON-16.svg for 16 pixels) is rendered from that one: the small
# sizes are drawn pixel by pixel, since the large drawing scaled down to them is a blur. Every
# image is kept in full colour (-b 32), although the small ones would fit in 16 colours.
# Usage: make-icon.sh RSVG_CONVERT ICOTOOL ICON.svg OUT.ico
set -eu

rsvg=$1
icotool=$2
svg=$3
out=$4
work=$out.images
rm -rf "$work"
mkdir -p "$work"
for size in 16 20 24 32 40 48 64 256; do
    drawing=${svg%.svg}-$size.svg
    [ -f "$drawing" ] || drawing=$svg
    "$rsvg" -w "$size" -h "$size" -o "$work/$size.png" "$drawing"
done
"$icotool" -c -b 32 -o "$out" "$work/16.png" "$work/20.png" "$work/24.png" "$work/32.png" "$work/40.png" \
    "$work/48.png" "$work/64.png" --raw="$work/256.png"
rm -rf "$work"
