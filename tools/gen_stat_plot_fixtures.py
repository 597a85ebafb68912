#!/usr/bin/python3
"""Fixtures of the statistics plots' numbers, from exact arithmetic independent of the C++ code.

Histogram bins follow the left-closed binning of a histogram with breaks hmin, hmin + w, ...
(each bin [a, b) over the frequency-expanded data, so a value of frequency 0 is absent; the value hmax itself closing the last bin that reaches it), counting only
values from hmin up to the end of the last bin; the bin count is ceil((hmax - hmin) / w).
Autoscale: w' = max(w, 0.001), hmin = floor(min / w') w', hmax = ceil(max / w') w' (one bin more
when they meet). Normal quantiles: qnorm((i + 0.5) / n) to 12 significant digits (mpmath).

Writes apps/stat_plots/tests/data/hist_bins.txt, hist_autoscale.txt and npp_quantiles.txt.
"""
import math
import os
import random
from fractions import Fraction as F

import mpmath

OUT = os.path.join(os.path.dirname(__file__), "..", "apps", "stat_plots", "tests", "data")


def dec(f):
    """Exact short decimal text of a fraction whose decimal expansion ends."""
    if f.denominator == 1:
        return str(f.numerator)
    sign = "-" if f < 0 else ""
    f = abs(f)
    scale = 0
    while (f * 10 ** scale).denominator != 1:
        scale += 1
    digits = str((f * 10 ** scale).numerator).rjust(scale + 1, "0")
    text = digits[:-scale] + "." + digits[-scale:]
    return sign + text


def bins(values, freqs, hmin, hmax, w):
    n = math.ceil((hmax - hmin) / w) if hmax > hmin and w > 0 else 0
    heights = {}
    for v, f in zip(values, freqs):
        if v < hmin or f == 0:
            continue
        if v == hmax:
            k = n - 1
        else:
            k = math.floor((v - hmin) / w)
        if k >= n:
            continue
        heights[k] = heights.get(k, 0) + f
    return [(hmin + (k + 1) * w, heights[k]) for k in sorted(heights)]


def hist_cases():
    cases = [
        ([1, 2, 2, 3], [1, 1, 1, 1], 0, 4, 1),          # the worked example
        ([0, 4, 4, -1, 5], [1, 1, 1, 1, 1], 0, 4, 1),   # hmax closes the last bin; outside dropped
        ([1, 2, 3], [2, 0, 5], 0, 3, 1),               # frequencies, a zero one
        ([F(3, 10), F(97, 10)], [1, 1], 0, 10, 1),
        ([F(1, 2), F(3, 2), F(5, 2)], [1, 1, 1], 0, F(5, 2), 1),  # non-whole: last bin past hmax
        ([F(27, 10), F(29, 10), 3], [1, 1, 1], 0, F(5, 2), 1),    # past hmax inside the last bin
    ]
    rnd = random.Random(36)
    for _ in range(24):
        w = rnd.choice([F(1, 2), F(1), F(2), F(5, 2), F(3, 10), F(1, 4)])
        hmin = F(rnd.randint(-20, 5), 2)
        hmax = hmin + w * rnd.randint(1, 12) + rnd.choice([0, 0, F(1, 10)])
        count = rnd.randint(1, 25)
        values = [F(rnd.randint(-30, 60), 4) for _ in range(count)]
        freqs = [rnd.randint(0, 4) for _ in range(count)]
        cases.append((values, freqs, hmin, hmax, w))
    lines = ["# values | frequencies | hmin hmax hwidth | upper:height ..."]
    for values, freqs, hmin, hmax, w in cases:
        values = [F(v) for v in values]
        got = bins(values, freqs, F(hmin), F(hmax), F(w))
        lines.append(" ".join(dec(v) for v in values) + " | " + " ".join(str(f) for f in freqs) +
                     " | " + " ".join(dec(F(x)) for x in (hmin, hmax, w)) + " | " +
                     " ".join(dec(u) + ":" + str(h) for u, h in got))
    return lines


def autoscale(lo, hi, w):
    w = max(w, F(1, 1000))
    a = math.floor(lo / w) * w
    b = math.ceil(hi / w) * w
    if not a < b:
        b = a + w
    return w, a, b


def autoscale_cases():
    cases = [(F(3, 10), F(97, 10), 1), (1, 4, 1), (F(-5, 2), F(7, 2), 2), (3, 3, 1),
             (F(1, 10), F(9, 10), 0), (F(-7, 4), F(-1, 4), F(1, 2)), (0, 100, 15),
             (F(1234, 100), F(9876, 100), F(5, 2)), (F(1, 3000), F(2, 1000), F(1, 10000))]
    lines = ["# smallest largest hwidth | hwidth hmin hmax"]
    for lo, hi, w in cases:
        lo, hi, w = F(lo), F(hi), F(w)
        # 1/3000 has no finite decimal: round it to 12 digits as the calculator holds it.
        if (lo * 10 ** 15).denominator != 1:
            lo = F(str(mpmath.nstr(mpmath.mpf(lo.numerator) / lo.denominator, 12)))
        r = autoscale(lo, hi, w)
        lines.append(" ".join(dec(x) for x in (lo, hi, w)) + " | " + " ".join(dec(x) for x in r))
    return lines


def npp_cases():
    mpmath.mp.dps = 40
    lines = ["# i n | z"]
    for n in (1, 2, 3, 4, 5, 7, 10, 25, 100, 999):
        for i in sorted({0, 1, n // 2, n - 1}):
            if i >= n:
                continue
            p = mpmath.mpf(2 * i + 1) / (2 * n)
            z = mpmath.sqrt(2) * mpmath.erfinv(2 * p - 1)
            lines.append("%d %d | %s" % (i, n, mpmath.nstr(z, 12, min_fixed=-5, max_fixed=5)
                                         if z != 0 else "0"))
    return lines


def main():
    for name, lines in (("hist_bins.txt", hist_cases()), ("hist_autoscale.txt", autoscale_cases()),
                        ("npp_quantiles.txt", npp_cases())):
        with open(os.path.join(OUT, name), "w") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
