#!/bin/sh
# Makes the program's icons from its own screen: the map of the Netherlands
# with a city's marker, taken headless, cropped to the country and scaled.
# Usage: make-icons.sh ZARV DATA_DIR OUT_DIR [SIZE...]  (writes OUT_DIR/icon-N.png;
# sizes 32 64 128 256 unless given). ZARV may be the browser build's icon_screen.js,
# run by Node.js, which writes its shot as a PPM picture instead of a PNG.
set -eu
zarv=$1 data=$2 out=$3
shift 3
sizes=${*:-32 64 128 256}
for tool in anytopnm pamcut pamscale pnmtopng; do
    command -v "$tool" >/dev/null || { echo "make-icons.sh: $tool is missing (Debian package netpbm)" >&2; exit 1; }
done
mkdir -p "$out"
case $zarv in
*.js) set -- node "$zarv" ;;
*) set -- "$zarv" ;;
esac
# A shot never replaces a file: clear what a broken run may have left.
rm -f "$out/icon-screen.png" "$out/icon-screen.ppm" "$out/icon-screen.txt"
# A sanitizer build's leak report at exit would only be noise here.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} "$@" --headless --data "$data" --clock 00:00:01.50 \
    --keys "Space 1 shot:icon-screen Esc E" --shot-dir "$out" >/dev/null
screen=$out/icon-screen.png
[ -f "$screen" ] || screen=$out/icon-screen.ppm
# The country fills this square of the map; the marker lies near its middle.
for size in $sizes; do
    anytopnm "$screen" | pamcut -left 318 -top 40 -width 320 -height 320 |
        pamscale -width "$size" -height "$size" | pnmtopng -compression 9 >"$out/icon-$size.png.part"
    mv "$out/icon-$size.png.part" "$out/icon-$size.png"
done
rm -f "$out/icon-screen.png" "$out/icon-screen.ppm" "$out/icon-screen.txt"
