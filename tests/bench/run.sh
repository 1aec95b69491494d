#!/usr/bin/env bash
# `make bench`: the Google Benchmarks, then Pillow's decoder on the same
# picture file for comparison. Usage: run.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
echo "cores: $(nproc)"
"$build/tests/benchmarks" --benchmark_min_time=0.5
/usr/bin/python3 - "$here/../files/map_like.pcx" <<'PY'
import sys, timeit
from PIL import Image
path = sys.argv[1]
def load():
    with Image.open(path) as im:
        im.load()
n = 300
best = min(timeit.repeat(load, number=n, repeat=5)) / n
print(f"Pillow PcxImagePlugin load of the same file: {best * 1e6:.1f} us")
PY
