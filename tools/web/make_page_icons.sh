#!/bin/sh
# Makes the page's icons small to download, and its maskable icon: the
# icons that make-icons.sh scaled from the map screen, brought back to 16
# colours (as the screen has; a third of the bytes), and the 512-pixel one
# inside the middle four fifths of a square of the map's water colour, which
# a phone's mask of any shape leaves whole.
# Usage: make_page_icons.sh FOLDER  (with icon-192.png and icon-512.png in it;
# writes icon-maskable-512.png beside them)
set -eu
folder=$1
for tool in anytopnm pamscale pnmquant ppmmake pamcomp pnmtopng; do
    command -v "$tool" >/dev/null || { echo "make_page_icons.sh: $tool is missing (Debian package netpbm)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 192 512; do
    anytopnm "$folder/icon-$size.png" | pnmquant 16 2>/dev/null | pnmtopng -compression 9 >"$work/icon-$size.png"
done
anytopnm "$work/icon-512.png" | pamscale -width 410 -height 410 | pnmquant 16 2>/dev/null >"$work/map.ppm"
ppmmake rgb:00/00/aa 512 512 >"$work/water.ppm"
pamcomp -xoff 51 -yoff 51 "$work/map.ppm" "$work/water.ppm" | pnmtopng -compression 9 >"$work/icon-maskable-512.png"
for name in icon-192.png icon-512.png icon-maskable-512.png; do
    mv "$work/$name" "$folder/$name.part"
    mv "$folder/$name.part" "$folder/$name"
done
