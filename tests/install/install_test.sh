#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it as a player would:
# from any folder, relocated, with its data gone, and checks the installed
# menu entry, metadata, manual page and icons with Debian's validators.
# Usage: install_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$1 build_dir=$2
. "$(dirname "$0")/common.sh"

app_id=nl.zoq_software.ZarvQuiz
prefix=$work/prefix
if ! cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    exit 1
fi

expected=(bin/zarv share/zarv/atlas.json share/zarv/zarv1dat.hlp
          share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml share/man/man6/zarv.6.gz
          share/doc/zarv/README.md share/doc/zarv/LICENSE share/doc/zarv/copyright
          share/doc/zarv/third_party/font/LICENSE-u_vga16.txt share/doc/zarv/third_party/font/NOTICE
          share/doc/zarv/third_party/atlas/NOTICE share/doc/zarv/third_party/atlas/LGPL-3.0.txt
          share/man/nl/man6/zarv.6.gz share/locale/nl/LC_MESSAGES/zarv.mo
          share/doc/zarv/handleiding.md share/doc/zarv/eigen-lijst.md share/doc/zarv/voorbeelden/provincies.txt)
for n in 1 2 3 4 5 6; do expected+=(share/zarv/zarvtek$n.pcx share/zarv/zarvdat$n.dat); done
for n in 1 2 3 4 5; do expected+=(share/zarv/zarvlan$n.dat); done
for size in 32 64 128 256; do expected+=(share/icons/hicolor/${size}x$size/apps/$app_id.png); done
missing=()
for file in "${expected[@]}"; do [[ -f $prefix/$file ]] || missing+=("$file"); done
check "every file is installed (missing: ${missing[*]:-none})" test ${#missing[@]} -eq 0
check "the program is executable" test -x "$prefix/bin/zarv"

# The reference: the build's own binary in the source tree's data folder.
reference=$work/reference.png
check "the source tree's run waits at the map screen (status 3)" \
    test "$(map_run "$build_dir/zarv" "$source_dir/data" "$reference")" = 3

installed=$work/installed.png
check "the installed program, run from an unrelated folder, waits at the map screen" \
    test "$(map_run "$prefix/bin/zarv" "$work/elsewhere" "$installed")" = 3
check "its screen is the source tree's, pixel for pixel" same_pixels "$installed" "$reference"

mv "$prefix" "$work/moved-prefix"
relocated=$work/relocated.png
check "a relocated installation finds its own data" \
    test "$(map_run "$work/moved-prefix/bin/zarv" "$work/elsewhere" "$relocated")" = 3
check "and shows the same screen" same_pixels "$relocated" "$reference"
mv "$work/moved-prefix" "$prefix"

mv "$prefix/share/zarv" "$work/data-away"
trapped=$work/trapped.png
check "with the installed data moved away the run ends in the error trap (status 1)" \
    test "$(map_run "$prefix/bin/zarv" "$work/elsewhere" "$trapped")" = 1
check "the trap's screen is written to standard output" grep -q "Er is een fout opgetreden" "$trapped.out"
mv "$work/data-away" "$prefix/share/zarv"

missing_data=$work/missing-data.png
check "--data naming a missing folder is a bad option (status 2)" \
    test "$(map_run "$prefix/bin/zarv" "$work/elsewhere" "$missing_data" --data "$work/no-such-folder")" = 2
check "and says so" grep -q -- "--data: $work/no-such-folder is not a folder" "$missing_data.err"

check "desktop-file-validate accepts the menu entry" \
    desktop-file-validate "$prefix/share/applications/$app_id.desktop"
check "the menu entry's second action starts the pointing quiz" \
    menu_action_points "$prefix/share/applications/$app_id.desktop" "$prefix/bin/zarv"
check "appstreamcli validate accepts the metainfo" \
    appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"
for page in man6/zarv.6.gz nl/man6/zarv.6.gz; do
    man_warnings=$(zcat "$prefix/share/man/$page" | groff -man -ww -z 2>&1)
    check "groff reports nothing on the manual page $page${man_warnings:+: $man_warnings}" test -z "$man_warnings"
done
# The installed program finds its Dutch messages, whether or not the system
# has the Dutch locale itself.
(cd "$work/elsewhere" && env -u LC_ALL -u LC_MESSAGES LANG=nl_NL.UTF-8 "$prefix/bin/zarv" --list none.txt) \
    >"$work/dutch.out" 2>"$work/dutch.err"
check "the installed program speaks Dutch in a Dutch locale" grep -q "kan de lijst none.txt niet lezen" "$work/dutch.err"
for size in 32 64 128 256; do
    check "the ${size} px icon is a PNG of ${size} x ${size}" \
        is_png_of_size "$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png" "$size"
done

finish
