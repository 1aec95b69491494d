#!/usr/bin/env bash
# Shows that the committed data are what the atlas tool makes, byte for byte.
# Skipped (exit 77) on a machine without GMT and the atlas's sources.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v gmt >/dev/null || [[ ! -f /usr/share/gmt-dcw/dcw-gmt.nc ]] ||
    ! /usr/bin/python3 -c 'import pyproj, netCDF4, numpy' 2>/dev/null || [[ ! -d $here/node_modules ]]; then
    echo "skipped: GMT, the atlas's Python modules or its npm packages are not installed (make atlas installs them)"
    exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
/usr/bin/python3 "$here/make_atlas.py" "$out" 2>/dev/null
status=0
for file in "$out"/*; do
    name=$(basename "$file")
    if ! cmp -s "$file" "$here/../../data/$name"; then
        echo "differs from what the tool makes: data/$name"
        status=1
    fi
done
((status == 0)) && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $status
