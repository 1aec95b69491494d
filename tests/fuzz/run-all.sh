#!/usr/bin/env bash
# `make fuzz`: every fuzzer for SECONDS each. Usage: run-all.sh BUILD_DIR SECONDS
set -euo pipefail
here=$(dirname "$0")
for fuzzer in "$1"/tests/fuzz/*_fuzz; do
    name=$(basename "$fuzzer")
    echo "== $name"
    "$here/run-one.sh" "$fuzzer" "$here/corpus/$name" 0 200000 "$2"
done
