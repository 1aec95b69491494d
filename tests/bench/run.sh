#!/usr/bin/env bash
# `make bench`: the Google Benchmarks, each shipped map against the memcpy
# floor, then decoded by our loader and by Pillow's decoder, interleaved,
# with the ratio per map.
# Usage: run.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
echo "cores: $(nproc)"
"$build/tests/benchmarks" --benchmark_min_time=0.5
/usr/bin/python3 "$here/floor_ratios.py" "$build/tests/benchmarks"
/usr/bin/python3 "$here/compare_pillow.py" "$build/tests/benchmarks" "$here/../../data"
