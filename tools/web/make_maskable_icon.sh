#!/bin/sh
# Makes the page's maskable icon from its 512-pixel icon: the map inside the
# middle four fifths, which a phone's mask of any shape leaves whole, on the
# map's water colour; in 16 colours, as the screen has.
# Usage: make_maskable_icon.sh ICON_512 OUT_PNG
set -eu
icon=$1 out=$2
for tool in anytopnm pamscale pnmquant ppmmake pamcomp pnmtopng; do
    command -v "$tool" >/dev/null || { echo "make_maskable_icon.sh: $tool is missing (Debian package netpbm)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
anytopnm "$icon" | pamscale -width 410 -height 410 | pnmquant 16 2>/dev/null >"$work/map.ppm"
ppmmake rgb:00/00/aa 512 512 >"$work/water.ppm"
pamcomp -xoff 51 -yoff 51 "$work/map.ppm" "$work/water.ppm" | pnmtopng -compression 9 >"$out.part"
mv "$out.part" "$out"
