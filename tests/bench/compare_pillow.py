#!/usr/bin/python3
"""The loader against Pillow's PCX decoder on each shipped map, interleaved.

Usage: compare_pillow.py BENCHMARKS DATA_DIR [ROUNDS]

Each round times every map once with our loader (load_shipped_map/N, file to
screen) and once with Pillow (Image.open and load, file to pixels), so that
both see the same load on the machine. Each side's timing in a round is the
best of three, so that a moment of contention on a shared machine counts
against neither. Prints medians over the rounds and the ratio of the medians
per map.
"""
import json
import statistics
import subprocess
import sys
import timeit

from PIL import Image

benchmarks, data_dir = sys.argv[1], sys.argv[2]
rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 7
maps = range(1, 7)


def ours_us(number):
    out = subprocess.run(
        [benchmarks, f"--benchmark_filter=^load_shipped_map/{number}$", "--benchmark_min_time=0.1",
         "--benchmark_repetitions=3", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    runs = [run for run in json.loads(out)["benchmarks"] if run.get("run_type") == "iteration"]
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}
    return min(run["real_time"] * scale[run["time_unit"]] for run in runs)


def pillow_us(path):
    def load():
        with Image.open(path) as im:
            im.load()
    n = 100
    return min(timeit.repeat(load, number=n, repeat=3)) / n * 1e6


ours = {n: [] for n in maps}
pillow = {n: [] for n in maps}
for _ in range(rounds):
    for n in maps:
        ours[n].append(ours_us(n))
        pillow[n].append(pillow_us(f"{data_dir}/zarvtek{n}.pcx"))

print(f"map decode against Pillow {Image.__version__}, medians of {rounds} interleaved rounds")
print(f"{'map':<14}{'ours us':>10}{'Pillow us':>12}{'ratio':>8}")
for n in maps:
    a, b = statistics.median(ours[n]), statistics.median(pillow[n])
    print(f"zarvtek{n}.pcx{a:>10.1f}{b:>12.1f}{b / a:>8.1f}")
