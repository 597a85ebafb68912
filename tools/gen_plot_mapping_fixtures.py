#!/usr/bin/env python3
"""Reference tables for the plot window mapping of the graphing framework.

Writes graphing/tests/data/plot_mapping.txt. Each line is one case:

  pixel W|H lo hi span v -> pixel subpixel
      an X axis (W: lo at column 0, hi at column span-1) or a Y axis (H: lo at the bottom
      row span-1, hi at row 0): the pixel of v and its 16-bit sub-pixel (0: not plottable);
      "a|b" accepts either (an exact whole sub-pixel through an inexact scale)
  value W|H lo hi span n -> v
      the value at the centre of pixel n, rounded to 12 digits
  zero W|H lo hi span -> pixel
      the pixel of the value 0
  check xmin xmax ymin ymax -> message valid
      the range check of both axes (0 or a message id) and whether the range is valid
  ticks W|H lo hi span tick -> p1 p2 ...
      the pixels of the ticks first = tick*floor(lo/tick) .. last = tick*ceil(hi/tick)
  labels xmin xmax ymin ymax W H flags w0 w1 w2 w3 w4 w5 -> L T ... (six labels, or "-")
  dots f -> r0 r1 ... r254
      the row of the dot in each column of f (SIN, X^2 or 1/X) plotted with one sample per
      column on the default window (-12.7..12.7 x -5.5..5.5, 255 x 111); -1 for none.
      f is evaluated with mpmath at 30 digits and rounded to 12 as the calculator rounds
      left column and top row of the X labels (Xmin, Xmax, name) and Y labels (Ymax, Ymin,
      name) for texts w0..w5 pixels wide; "-" for a label that is not drawn

Everything is recomputed here with Python's decimal and fractions, independently of the
C++ code: the scale and the offset as unrounded quotients (15 digits), the sums rounded to
12 digits half to even, pixels as floor(s / 128 - 10). Cases whose exact sub-pixel lies
within 1E-6 of a pixel boundary are left out (ties between the 15-digit intermediate
results and the exact value).

Usage: tools/gen_plot_mapping_fixtures.py [output directory]
"""

import decimal
import math

import mpmath as mp
import os
import random
import sys
from fractions import Fraction as F

D = decimal.Decimal
CTX12 = decimal.Context(prec=12, rounding=decimal.ROUND_HALF_EVEN, Emax=999999, Emin=-999999)
CTX15 = decimal.Context(prec=15, rounding=decimal.ROUND_DOWN, Emax=999999, Emin=-999999)
CTXW = decimal.Context(prec=60, rounding=decimal.ROUND_HALF_EVEN, Emax=999999, Emin=-999999)


def r12(x):
    return CTX12.plus(D(x) if not isinstance(x, F) else CTXW.divide(D(x.numerator), D(x.denominator)))


def fmt(d):
    d = D(d)
    if d == 0:
        return "0"
    return "{:.11E}".format(CTX12.plus(d))


class Axis:
    """One axis: lo at sub-pixel s_lo, hi at s_hi."""

    def __init__(self, kind, lo, hi, span):
        self.kind, self.lo, self.hi, self.span = kind, D(lo), D(hi), span
        p0, p1 = 0, span - 1
        c = lambda p: p * 128 + 1344
        s_lo, s_hi = (c(p0), c(p1)) if kind == "W" else (c(p1), c(p0))
        width = CTX12.subtract(self.hi, self.lo)
        self.scale = CTX15.divide(D(s_hi - s_lo), width)
        self.offset = CTX15.subtract(D(s_lo), CTXW.multiply(self.scale, self.lo))
        # The mapping of exact arithmetic, which the unrounded decimals approximate.
        self.exact_scale = F(s_hi - s_lo) / F(width)
        self.exact_offset = F(s_lo) - self.exact_scale * F(self.lo)
        self.limit = p1 * 128 + 2558

    def exact_sub(self, v):
        return self.exact_scale * F(D(v)) + self.exact_offset

    def near_boundary(self, v):
        """Within 1E-6 of a sub-pixel or pixel boundary without lying on it."""
        s = self.exact_sub(v)
        frac = s - math.floor(s)
        return min(frac, 1 - frac) < F(1, 10**6) and frac != 0

    def pixel(self, v):
        s = CTX12.plus(CTXW.divide(D(self.exact_sub(v).numerator), D(self.exact_sub(v).denominator)))
        return math.floor(F(s) / 128 - 10)

    def subpixel(self, v):
        s = self.exact_sub(v)
        if s < 0:
            return "0"
        u = min(math.floor(s), 0xFFFF)
        text = str(0 if u > self.limit else u)
        # An exact whole sub-pixel reached through an inexact (15-digit) scale may come out
        # just below it and truncate to the one before: both are accepted.
        if s == math.floor(s) and F(self.scale) != self.exact_scale and 0 < u - 1 <= self.limit:
            text = "%d|%s" % (u - 1, text)
        return text

    def value(self, n):
        return r12(F(n * 128 + 1344) - F(self.offset)) if False else CTX12.plus(
            CTXW.divide(CTXW.subtract(D(n * 128 + 1344), self.offset), self.scale))

    def zero(self):
        return math.floor(F(CTX12.plus(self.offset)) / 128 - 10)

    def ticks(self, tick):
        tick = D(tick)
        first = CTX12.multiply(tick, CTX12.divide(self.lo, tick).to_integral_value(decimal.ROUND_FLOOR))
        last = CTX12.multiply(tick, CTX12.divide(self.hi, tick).to_integral_value(decimal.ROUND_CEILING))
        out, v = [], first
        for _ in range(self.span + 4):
            if v > last:
                break
            p = self.pixel(v)
            if -3 <= p <= self.span + 3:
                out.append(p)
            v = CTX12.add(v, tick)
        return out


def check_axis(lo, hi, order, narrow):
    lo, hi = D(lo), D(hi)
    if lo.is_nan() or hi.is_nan() or not lo < hi:
        return order
    ratio = D("1.00000000765")
    if lo > 0:
        ok = CTX12.multiply(lo, ratio) < hi
    elif hi < 0:
        ok = lo < CTX12.multiply(hi, ratio)
    else:
        ok = CTX12.subtract(hi, lo) > D("7.65E-497")
    return 0 if ok else narrow


def check(xmin, xmax, ymin, ymax):
    m = check_axis(xmin, xmax, 1079, 1080) or check_axis(ymin, ymax, 1081, 1082)
    finite = all(D(v).is_finite() for v in (xmin, xmax, ymin, ymax))
    return m, 1 if finite and m == 0 else 0


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def place(x, y, gx, gy, h, v, w):
    left = x + gx if h > 0 else x - w if h < 0 else x + trunc_div(gx - w, 2)
    top = y + gy - 1 if v > 0 else y - 10 if v < 0 else y + trunc_div(gy - 9, 2) - 1
    return left, top


def labels(xmin, xmax, ymin, ymax, W, H, flags, widths):
    X, Y = Axis("W", xmin, xmax, W), Axis("H", ymin, ymax, H)
    out = ["-"] * 6
    if flags & 0x2:
        if flags & 0x1:
            r = Y.zero()
            if -40 <= r <= H + 40:
                out[0] = place(0, r - 3, 0, 7, 1, 1, widths[0])
                out[1] = place(W, r - 3, 0, 7, -1, 1, widths[1])
                out[2] = place(W, r - 3, 0, 7, -1, -1, widths[2])
        else:
            out[0] = place(0, H // 2, 0, 7, 1, 0, widths[0])
            out[1] = place(W, H // 2, 0, 7, -1, 0, widths[1])
            out[2] = place(W, H // 2 + 12, 0, 7, -1, 0, widths[2])
    if flags & 0x1000:
        if flags & 0x800:
            c = X.zero()
            if -400 <= c <= W + 400:
                s = 1 if 2 * c < W else -1
                out[3] = place(c - 3, 0, 7, 0, s, 1, widths[3])
                out[4] = place(c - 3, H, 7, 0, s, -1, widths[4])
                out[5] = place(c - 3, 0, 7, 0, -s, 1, widths[5])
        else:
            out[3] = place(W // 2, 0, 7, 0, 0, 1, widths[3])
            out[4] = place(W // 2, H, 7, 0, 0, -1, widths[4])
            out[5] = place(W // 2, 12, 7, 0, 0, 1, widths[5])
    return " ".join("-" if p == "-" else "%d %d" % p for p in out)


WINDOWS = [
    ("W", "-12.7", "12.7", 255), ("H", "-5.5", "5.5", 111),
    ("W", "-8.31213056262", "8.31213056262", 255), ("H", "-3.1", "3.2", 111),
    ("W", "-1", "2", 255), ("W", "0.5", "0.50001", 128), ("H", "-1E-3", "7E-3", 111),
    ("W", "-476.25", "476.25", 125), ("W", "-1E200", "3E200", 255), ("H", "-12", "-2", 55),
    ("W", "1", "2", 130),
]


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "graphing", "tests", "data")
    rng = random.Random(71011)
    lines = []
    for kind, lo, hi, span in WINDOWS:
        a = Axis(kind, lo, hi, span)
        width = D(hi) - D(lo)
        values = [D(lo), D(hi), D(0), CTX12.add(D(hi), CTX12.divide(width, D(4 * span))),
                  CTX12.add(D(hi), CTX12.multiply(CTX12.divide(width, D(span - 1)), D("9.4"))),
                  CTX12.add(D(hi), CTX12.multiply(CTX12.divide(width, D(span - 1)), D("10.6"))),
                  CTX12.subtract(D(lo), CTX12.multiply(CTX12.divide(width, D(span - 1)), D("9.9"))),
                  CTX12.subtract(D(lo), CTX12.multiply(CTX12.divide(width, D(span - 1)), D("10.2")))]
        for _ in range(12):
            f = D(rng.randint(-1200, 2200)) / D(1000)
            values.append(CTX12.add(D(lo), CTX12.multiply(width, f)))
        for v in values:
            if a.near_boundary(v):
                continue
            lines.append("pixel %s %s %s %d %s -> %d %s" % (kind, lo, hi, span, fmt(v), a.pixel(v), a.subpixel(v)))
        for n in [0, span - 1, span // 2, 1, rng.randrange(span), rng.randrange(span), -5, span + 5]:
            lines.append("value %s %s %s %d %d -> %s" % (kind, lo, hi, span, n, fmt(a.value(n))))
        lines.append("zero %s %s %s %d -> %d" % (kind, lo, hi, span, a.zero()))
    for kind, lo, hi, span, tick in [("W", "-12.7", "12.7", 255, "1"), ("H", "-5.5", "5.5", 111, "1"),
                                     ("W", "-12.7", "12.7", 255, "0.7"), ("W", "-1", "2", 255, "0.25"),
                                     ("H", "-3.1", "3.2", 111, "0.5"), ("W", "-476.25", "476.25", 125, "90"),
                                     ("H", "-12", "-2", 55, "3"), ("W", "1", "2", 130, "0.3")]:
        a = Axis(kind, lo, hi, span)
        lines.append("ticks %s %s %s %d %s -> %s" % (kind, lo, hi, span, tick, " ".join(map(str, a.ticks(tick)))))
    for r in [("1", "1.000000001", "-1", "1"), ("1", "1.00000001", "-1", "1"), ("-1E-497", "1E-497", "-1", "1"),
              ("-1", "1", "-1E-496", "1E-496"), ("2", "2", "-1", "1"), ("3", "2", "-1", "1"),
              ("-1", "1", "5", "-5"), ("-1", "1", "3", "3.00000001"), ("-1", "1", "3", "3.00000002"),
              ("-2.00000001", "-2", "0", "1"), ("-2.00000002", "-2", "0", "1"), ("-Infinity", "1", "-1", "1"),
              ("-1", "1", "-1", "Infinity"), ("NaN", "1", "-1", "1"), ("-12.7", "12.7", "-5.5", "5.5"),
              ("0", "1E-499", "-1", "1"), ("-1", "1", "0", "8E-497"), ("-1E-10", "0", "-1", "1")]:
        m, valid = check(*r)
        lines.append("check %s -> %d %d" % (" ".join(r), m, valid))
    for xmin, xmax, ymin, ymax, W, H in [("-12.7", "12.7", "-5.5", "5.5", 255, 111), ("-1", "30", "-2", "9", 255, 111),
                                          ("-30", "1", "-9", "2", 128, 111), ("2", "9", "1", "8", 255, 111),
                                          ("-12.7", "12.7", "-50", "-4.4", 255, 111), ("-12.7", "12.7", "-50", "-4.5", 255, 111),
                                          ("-12.7", "12.7", "4.4", "50", 255, 111), ("-12.7", "12.7", "4.5", "50", 255, 111),
                                          ("-410", "-1", "-1", "1", 255, 111), ("-1", "-0.01", "-1", "1", 125, 111)]:
        for flags in (0x1803, 0x1002, 0x0803, 0x1801):
            widths = [rng.randint(5, 60) for _ in range(6)]
            lines.append("labels %s %s %s %s %d %d %d %s -> %s" % (
                xmin, xmax, ymin, ymax, W, H, flags, " ".join(map(str, widths)),
                labels(xmin, xmax, ymin, ymax, W, H, flags, widths)))
    mp.mp.dps = 30
    X, Y = Axis("W", "-12.7", "12.7", 255), Axis("H", "-5.5", "5.5", 111)
    functions = {"SIN(X)": lambda t: mp.sin(t), "X^2": lambda t: t * t,
                 "1/X": lambda t: None if t == 0 else 1 / t}
    for name, f in functions.items():
        rows = []
        for k in range(255):
            t = CTX12.add(D("-12.7"), CTX12.multiply(D(k), D("0.1")))
            y = f(mp.mpf(str(t)))
            if y is None:
                rows.append(-1)
                continue
            y = CTX12.plus(D(mp.nstr(y, 30)))
            if X.subpixel(t) == "0" or Y.subpixel(y) == "0":
                rows.append(-1)
                continue
            assert not Y.near_boundary(y)
            rows.append(Y.pixel(y))
        lines.append("dots %s -> %s" % (name, " ".join(map(str, rows))))
    path = os.path.join(out_dir, "plot_mapping.txt")
    with open(path, "w") as f:
        f.write("# Generated by tools/gen_plot_mapping_fixtures.py; do not edit.\n")
        f.write("\n".join(lines) + "\n")
    print("wrote %d cases to %s" % (len(lines), path))


if __name__ == "__main__":
    main()
