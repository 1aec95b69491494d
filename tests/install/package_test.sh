#!/usr/bin/env bash
# Builds the Debian package with `make package` (from the release build),
# checks what it holds and what it depends on, runs its program unpacked into
# a temporary root, and has lintian look at it.
# Usage: package_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$1 build_dir=$2
. "$(dirname "$0")/common.sh"

# Run as a make of its own, not as a part of the make that runs the tests.
if ! env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make -C "$source_dir" package JOBS=2 >"$work/package.log" 2>&1; then
    tail -n 40 "$work/package.log" >&2
    exit 1
fi
deb=$(ls -t "$source_dir"/build/release/zarv_*.deb | head -n 1)
echo "package: $deb, $(stat -c %s "$deb") bytes"

app_id=nl.zoq_software.ZarvQuiz
expected=(usr/bin/zarv usr/share/zarv/atlas.json usr/share/zarv/zarv1dat.hlp
          usr/share/applications/$app_id.desktop usr/share/metainfo/$app_id.metainfo.xml
          usr/share/man/man6/zarv.6.gz usr/share/doc/zarv/copyright usr/share/doc/zarv/changelog.gz
          usr/share/doc/zarv/LICENSE usr/share/doc/zarv/README.md usr/share/doc/zarv/third_party/font/LICENSE-u_vga16.txt
          usr/share/doc/zarv/third_party/atlas/NOTICE usr/share/doc/zarv/third_party/atlas/LGPL-3.0.txt
          usr/share/man/nl/man6/zarv.6.gz usr/share/locale/nl/LC_MESSAGES/zarv.mo usr/share/doc/zarv/handleiding.md)
for n in 1 2 3 4 5 6; do expected+=(usr/share/zarv/zarvtek$n.pcx usr/share/zarv/zarvdat$n.dat); done
for n in 1 2 3 4 5; do expected+=(usr/share/zarv/zarvlan$n.dat); done
for size in 32 64 128 256; do expected+=(usr/share/icons/hicolor/${size}x$size/apps/$app_id.png); done
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' >"$work/contents"
missing=()
for file in "${expected[@]}"; do grep -qxF "$file" "$work/contents" || missing+=("$file"); done
check "the package holds every installed file (missing: ${missing[*]:-none})" test ${#missing[@]} -eq 0

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The package that holds a file, under the name dpkg knows it by (/lib or
# /usr/lib, a link or its target).
package_owning() {
    local candidate
    for candidate in "$1" "$(readlink -f "$1")" "${1#/usr}" "/usr${1#/usr}"; do
        dpkg-query -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1 | grep . && return
    done
}
# Each library the program links is owned by a package whose name differs
# between releases (libpng16-16 became libpng16-16t64): the package asked of
# this system's dpkg, as dpkg-shlibdeps finds it.
for soname in libSDL2-2.0.so.0 libpng16.so.16 libc.so.6; do
    path=$(ldd "$build_dir/zarv" | awk -v name="$soname" '$1 == name {print $3}')
    owner=$(package_owning "$path")
    check "it depends on ${owner:-the package of $soname}" \
        bash -c '[[ -n $1 ]] && grep -qE "(^|, )$1( |,|$)" <<<"$2"' _ "$owner" "$depends"
done
check "its program is not a sanitizer build" bash -c "! grep -q 'libasan\|libubsan' <<<'$depends'"

reference=$work/reference.png
check "the source tree's run waits at the map screen (status 3)" \
    test "$(map_run "$build_dir/zarv" "$source_dir/data" "$reference")" = 3
root=$work/root
dpkg-deb -x "$deb" "$root"
unpacked=$work/unpacked.png
check "the unpacked program, run from an unrelated folder, waits at the map screen" \
    test "$(map_run "$root/usr/bin/zarv" "$work/elsewhere" "$unpacked")" = 3
check "its screen is the source tree's, pixel for pixel" same_pixels "$unpacked" "$reference"
check "the packaged menu entry's second action starts the pointing quiz" \
    menu_action_points "$root/usr/share/applications/$app_id.desktop" "$root/usr/bin/zarv"

lintian "$deb" >"$work/lintian.log" 2>&1
echo "lintian says:"
sed 's/^/  /' "$work/lintian.log"
check "lintian reports no errors" bash -c "! grep -q '^E:' '$work/lintian.log'"

finish
