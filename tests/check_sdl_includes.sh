#!/usr/bin/env bash
# SDL belongs to the desktop host alone.
set -eu
cd "$1"
hits=$(grep -rlE '#include *[<"]SDL' src | grep -v '^src/hosts/sdl/' || true)
if [[ -n $hits ]]; then
    echo "SDL included outside src/hosts/sdl: $hits"
    exit 1
fi
echo "1 passed, 0 failed"
