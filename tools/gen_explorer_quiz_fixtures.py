#!/usr/bin/env python3
"""Expected quiz questions of the three explorers for given random seeds.

The calculator's generator, worked here on integers: the seed is sixteen decimal digits
(kept as BCD nibbles in two words, low word first); each draw makes the seed
P = seed * 2851130928467 mod 10**15 and answers P / 10**15 cut (not rounded) to twelve
significant digits. A uniform index 0..n-1 is floor(n * r).

Writes one fixture per app (run from the repository root):
  apps/quadexp/tests/data/quad_questions.txt
  apps/linexp/tests/data/lin_questions.txt
  apps/trigexp/tests/data/trig_questions.txt
Each line: the seed's sixteen digits, the case's inputs, then the expected targets.
"""
from fractions import Fraction

MULTIPLIER = 2851130928467

class Random:
    def __init__(self, digits):
        self.seed = int(digits)
        if self.seed == 0:
            self.seed = 3308353309995003

    def next(self):
        p = (self.seed * MULTIPLIER) % 10**15
        self.seed = p
        # Twelve significant digits of p / 10**15, cut.
        s = "%015d" % p
        lead = len(s) - len(s.lstrip("0"))
        kept = s[lead:lead + 12]
        return Fraction(int(kept), 10**(lead + len(kept)))

    def index(self, n):
        return int(n * self.next())

SEEDS = ["1000000000000001", "1234567890123451", "9876543210987651", "3308353309995003",
         "5555555555555551", "2718281828459041", "3141592653589791", "1618033988749891"]

def quad(rng, easy, level):
    target_a = [-50, -20, -10, -5, -3, -2, -1, 1, 2, 3, 5, 10, 20, 50][rng.index(14)]
    if easy:
        h = 5 * rng.index(20) - 50
        v = 5 * rng.index(20) - 50
    else:
        # Hard: tens the keys reach, h in -90..90, v in -80..80.
        h = 10 * (1 + rng.index(19)) - 100
        v = 10 * (2 + rng.index(17)) - 100
    if level == 0:
        h = v = 0
    if level == 1:
        v = 0
        target_a = 10
    if level == 2:
        h = 0
        target_a = 10
    return target_a, h, v

def lin(rng, level):
    slopes = [-50, -20, -10, -5, -3, -2, -1, 0, 1, 2, 3, 5, 10, 20, 50]
    a = slopes[rng.index(15)]
    b = 5 * rng.index(20) - 50
    if level == 0:
        b = 0
    return a, b

def trig(rng, step, level):
    f = [20, 30, 45][step]
    t = [k for k in range(-10, 11) if k != 0]
    k = rng.index(20); a = 3 * (k - 10) or 10
    k = rng.index(20); b = 5 * (k - 10)
    b = 10 if b == 0 else abs(b)
    k = rng.index(20); c = f * t[k]
    k = rng.index(20); d = 3 * (k - 10)
    if level == 0:
        b, c, d = 10, 0, 0
    if level == 1:
        c = d = 0
    if level == 2:
        d = 0
    if level == 3:
        c = 0
    return a, b, c, d

def raw_first_indices(digits, n, count):
    rng = Random(digits)
    return [rng.index(n) for _ in range(count)]

def main():
    with open("apps/quadexp/tests/data/quad_questions.txt", "w") as out:
        out.write("# seed easy level : targetA targetH targetV\n")
        for s in SEEDS:
            for easy in (1, 0):
                for level in (3, 0, 1, 2):
                    a, h, v = quad(Random(s), easy, level)
                    out.write("%s %d %d : %d %d %d\n" % (s, easy, level, a, h, v))
    with open("apps/linexp/tests/data/lin_questions.txt", "w") as out:
        out.write("# seed level : targetSlope targetIntercept\n")
        for s in SEEDS:
            for level in (1, 0):
                a, b = lin(Random(s), level)
                out.write("%s %d : %d %d\n" % (s, level, a, b))
    with open("apps/trigexp/tests/data/trig_questions.txt", "w") as out:
        out.write("# seed step level : targetA targetB targetC targetD\n")
        seeds = list(SEEDS)
        # Seeds whose first draw gives A = 0 (shown as 1) and whose second gives a negative B.
        found_a = found_b = None
        n = 1
        while found_a is None or found_b is None:
            digits = "%015d1" % n
            first = raw_first_indices(digits, 20, 2)
            if found_a is None and first[0] == 10:
                found_a = digits
            if found_b is None and first[1] == 6:  # 5 * (6 - 10) = -20
                found_b = digits
            n += 1
        seeds += [found_a, found_b]
        for s in seeds:
            for step in (0, 2):
                for level in (4, 0, 1, 2, 3):
                    a, b, c, d = trig(Random(s), step, level)
                    out.write("%s %d %d : %d %d %d %d\n" % (s, step, level, a, b, c, d))

if __name__ == "__main__":
    main()
