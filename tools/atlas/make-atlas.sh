#!/usr/bin/env bash
# `make atlas`: installs what the atlas needs and makes the data files into
# OUT (default: data/). Usage: make-atlas.sh [OUT]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../../data}
"$here/../../scripts/install-deps.sh" atlas
(cd "$here" && npm ci --no-audit --no-fund --silent)
/usr/bin/python3 "$here/make_atlas.py" "$out"
