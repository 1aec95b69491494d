#!/usr/bin/env python3
"""Works out, independently of the C++ code, which questions and choices a
seed gives: the numbers hard-coded in quiz_tests.cpp come from here.

Usage: expected_draws.py SECONDS_SINCE_MIDNIGHT DRAWS_BEFORE_THE_QUIZ NAME...
"""
import math
import struct
import sys


class Generator:
    def __init__(self, seed):
        b = struct.pack("<d", seed)
        w2 = b[4] | b[5] << 8
        w3 = b[6] | b[7] << 8
        self.state = (0x050000 & 0xFF) | ((w2 ^ w3) << 8)

    def next(self):
        self.state = (self.state * 16598013 + 12820163) % (1 << 24)
        return self.state / 2 ** 24


def round_half_even(v):
    f = math.floor(v)
    d = v - f
    return f + 1 if d > 0.5 or (d == 0.5 and f % 2) else f


def draw(g, m):
    return round_half_even(g.next() * m)


def main():
    seed, skip, names = float(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]
    g = Generator(seed)
    for _ in range(skip):
        g.next()
    n = len(names)
    order = []
    while len(order) < n:
        c = draw(g, n)
        if c != 0 and c not in order:
            order.append(c)
    print("order", order)
    slots = ["", "", ""]
    for place in order:
        while True:
            right = draw(g, 4)
            if 1 <= right <= 3:
                break
        slots[right - 1] = names[place - 1]
        for slot in [s for s in (1, 2, 3) if s != right]:
            others = [slots[o - 1] for o in (1, 2, 3) if o != slot]
            while True:
                d = draw(g, n)
                if d == 0:
                    continue
                t = names[d - 1]
                if t == names[place - 1] or t in others:
                    continue
                slots[slot - 1] = t
                break
        print("place", place, "right", right, "choices", slots)
        slots = ["", "", ""]


if __name__ == "__main__":
    main()
