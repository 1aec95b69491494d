#!/usr/bin/python3
"""Each shipped map against the floor of copying its 153,600 decoded bytes:
decoded from memory (the decoding alone) and loaded from its file (with the
system's file calls). On a shared machine the load changes from moment to
moment, so every round times the floor and all the maps within a fraction
of a second; the ratios are taken within each round, and their medians over
the rounds are given with the spread.

Usage: floor_ratios.py BENCHMARKS [ROUNDS]
The goal for the decoding: at most 15 x the floor on every map.
"""
import json
import statistics
import subprocess
import sys

GOAL = 15
benchmarks = sys.argv[1]
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 15
scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}
ratios = {}
floors = []
for _ in range(rounds):
    out = subprocess.run([benchmarks, "--benchmark_filter=shipped_map|copy_decoded_bytes_floor",
                          "--benchmark_min_time=0.05", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    times = {run["run_name"]: run["real_time"] * scale[run["time_unit"]] for run in json.loads(out)["benchmarks"]}
    floor = times["copy_decoded_bytes_floor"]
    floors.append(floor)
    for name, value in times.items():
        if "shipped_map" in name:
            ratios.setdefault(name, []).append(value / floor)
print("map decoding against the memcpy floor (%.2f us, %.2f to %.2f), ratios within each of %d rounds" %
      (statistics.median(floors), min(floors), max(floors), rounds))
print("%-14s%24s%24s" % ("map", "decoded from memory", "loaded from the file"))
worst = 0
for n in range(1, 7):
    decode, load = ratios["decode_shipped_map/%d" % n], ratios["load_shipped_map/%d" % n]
    worst = max(worst, statistics.median(decode))
    print("zarvtek%d.pcx %9.1f x (%4.1f to %4.1f) %9.1f x (%4.1f to %4.1f)" %
          (n, statistics.median(decode), min(decode), max(decode), statistics.median(load), min(load), max(load)))
print("decoding: at most %.1f x the floor (goal at most %d)%s" % (worst, GOAL, "" if worst <= GOAL else "  ABOVE THE GOAL"))
