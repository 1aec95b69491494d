#!/usr/bin/env python3
"""Makes tests/files/map_like.pcx: a picture shaped like a map screen (sea,
countries of several colours with black borders, in the upper right part), for
benchmarks and tests. The PCX is written by netpbm's ppmtopcx, an encoder
independent of the quiz.  Usage: make_map_like_picture.py OUT.pcx"""
import math
import os
import random
import subprocess
import sys
import tempfile

PALETTE = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170), (170, 85, 0),
           (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255), (255, 85, 85),
           (255, 85, 255), (255, 255, 85), (255, 255, 255)]
LAND = [2, 3, 5, 6, 10, 11, 13, 14]


def main():
    rng = random.Random(1990)
    seeds = [(rng.uniform(330, 630), rng.uniform(20, 390)) for _ in range(40)]
    index = [[0] * 640 for _ in range(480)]
    for y in range(0, 400):
        for x in range(311, 640):
            # Land where a few smooth bumps rise above the sea.
            h = math.sin(x / 37.0) + math.cos(y / 29.0) + math.sin((x + y) / 53.0)
            if h < 0.2:
                index[y][x] = 1
                continue
            nearest = min(range(len(seeds)), key=lambda i: (seeds[i][0] - x) ** 2 + (seeds[i][1] - y) ** 2)
            index[y][x] = 100 + nearest
    out = [[0] * 640 for _ in range(480)]
    for y in range(480):
        for x in range(640):
            v = index[y][x]
            if v >= 100:
                border = any(0 <= y + dy < 480 and 0 <= x + dx < 640 and index[y + dy][x + dx] not in (v, 1)
                             and index[y + dy][x + dx] >= 100 for dx, dy in ((1, 0), (0, 1)))
                out[y][x] = 0 if border else LAND[(v - 100) % len(LAND)]
            else:
                out[y][x] = v
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "pal.ppm"), "wb") as f:
            f.write(b"P6\n16 1\n255\n" + bytes(c for p in PALETTE for c in p))
        with open(os.path.join(tmp, "map.ppm"), "wb") as f:
            f.write(b"P6\n640 480\n255\n" + bytes(c for row in out for i in row for c in PALETTE[i]))
        with open(sys.argv[1], "wb") as f:
            subprocess.run(["ppmtopcx", "-palette=" + os.path.join(tmp, "pal.ppm"), os.path.join(tmp, "map.ppm")],
                           stdout=f, stderr=subprocess.DEVNULL, check=True)


if __name__ == "__main__":
    main()
