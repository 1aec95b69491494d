#!/usr/bin/env bash
# Removes what an install placed, from its manifest (one path a line), and
# the folders that are the program's own once they are empty: share/zarv and
# share/doc/zarv with its notices. Shared folders such as share/icons stay.
# Usage: uninstall.sh MANIFEST  (CMake leaves the last line unterminated)
set -euo pipefail
manifest=$1
own_folder='/(zarv|doc/zarv(/.*)?)$'
declare -A folders=()
while IFS= read -r path || [[ -n $path ]]; do
    [[ -n $path ]] || continue
    rm -f -- "$path"
    folder=${path%/*}
    while [[ $folder =~ $own_folder ]]; do
        folders[$folder]=1
        folder=${folder%/*}
    done
done <"$manifest"
# Deepest first, so that a folder's subfolders are gone before it.
if ((${#folders[@]})); then
    printf '%s\n' "${!folders[@]}" | sort -r | while IFS= read -r folder; do
        rmdir --ignore-fail-on-non-empty -- "$folder" 2>/dev/null || true
    done
fi
