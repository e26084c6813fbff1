#!/usr/bin/env bash
# Draws the picture at the left of the setup's Welcome and Finish pages (164 x 314 pixels, a
# 24-bit BMP as the wizard wants it): Quellar's icon, rendered from its drawing, on a calm
# ground. The same drawing always gives the same bytes.
#   installer/wizard-picture.sh ICON_SVG OUT_BMP
set -euo pipefail
svg=$1 out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rsvg-convert -w 128 -h 128 "$svg" -o "$work/icon.png"
convert -size 164x314 gradient:'#f3f8f6-#a9cbc4' "$work/icon.png" -gravity north -geometry +0+56 -composite \
        -type TrueColor -define bmp:format=bmp3 -strip "BMP3:$out"
