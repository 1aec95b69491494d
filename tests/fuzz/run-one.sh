#!/usr/bin/env bash
# Runs one fuzzer on a copy of its seed corpus, so the committed corpus stays
# as it is. Usage: run-one.sh FUZZER CORPUS RUNS MAX_LEN [SECONDS]
set -euo pipefail
fuzzer=$1 corpus=$2 runs=$3 max_len=$4 seconds=${5:-0}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
limit=(-runs="$runs")
((seconds > 0)) && limit=(-max_total_time="$seconds")
"$fuzzer" "${limit[@]}" -max_len="$max_len" -seed=1 -print_final_stats=1 "$work" "$corpus" 2>"$work/log" || {
    tail -50 "$work/log"
    echo "0 passed, 1 failed"
    exit 1
}
grep -E '^(stat::number_of_executed_units|Done)' "$work/log" || true
echo "1 passed, 0 failed"
