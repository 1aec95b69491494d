#!/usr/bin/env bash
# The page's build is reproducible: written again from the same build's
# program and data, a second later, index.html comes out byte for byte as
# the build wrote it (nothing of the time or the machine goes into it).
# Usage: page_is_reproducible.sh SOURCE_DIR WEB_BUILD_DIR PAGE_DIR
set -euo pipefail
source_dir=$1 build=$2 page=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sleep 1.1
data=("$source_dir"/data/*.pcx "$source_dir"/data/*.dat "$build/page-data/zarv1dat.hlp")
python3 "$source_dir/tools/web/make_page.py" --gazetteer "$source_dir/data/gazetteer.json" \
    "$source_dir/src/hosts/web/shell.html" "$build/zarv_page.js" "$work/index.html" "${data[@]}"
if cmp -s "$work/index.html" "$page/index.html"; then
    echo "1 passed, 0 failed"
else
    cmp "$work/index.html" "$page/index.html" || true
    echo "FAILED: index.html written again differs from the build's" >&2
    echo "0 passed, 1 failed"
    exit 1
fi
