#!/usr/bin/python3
"""Expected readings of the data streamer's sensors, computed exactly with Python's decimal
module (apps/streamer/tests/data/stream_values.txt).

Each line: sensor raw value.  Linear sensors: (raw - offset) * multiplier / d1 / d2, the
rows typed here from the sensor table; the probe curves A-D read their breakpoints and slopes
from apps/streamer/stream_curves.inc (the data the program uses) and apply the segment rule
here.  Every value is exact until it is rounded to 4 places, half away from zero; a rounded
value below 0.0001 in magnitude is 0.
"""
import os
import re
from decimal import Decimal, getcontext, ROUND_HALF_UP

getcontext().prec = 60
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")

ROWS = {
    0: (2048, 98, 80, 100), 1: (0, 83, 68, 1000), 2: (2048, 83, 68, 1000), 3: (2048, 39, 16, 100),
    4: (0, 27, 8, 100), 5: (0, 33, 204, 100), 6: (2048, 83, 68, 1000), 7: (2048, 49, 156, 100),
    8: (796, 24, 20, 100), 9: (2048, 83, 68, 10), 10: (2048, 83, 68, 1000), 11: (0, 39, 80, 100),
    12: (2048, 82, 160, 100), 13: (624, 16, 4, 100), 14: (0, 61, 28, 100), 15: (656, 97, 64, 100),
    19: (0, 1, 1, 1), 20: (0, 50, 184, 1), 21: (0, 83, 68, 1000), 22: (0, 228, 625, 100),
    23: (0, 33, 84, 10), 24: (0, 83, 68, 1000), 25: (0, 49, 80, 10), 26: (0, 83, 17, 1000),
    27: (152, 50, 92, 100), 28: (2048, 17, 56, 1), 30: (0, 1, 1, 1), 31: (0, 2, 1, 10),
    32: (0, 225, 100, 1), 33: (0, 71, 80, 10), 34: (0, 997, 1120, 100), 35: (0, 50, 164, 10),
    36: (2048, 50, 84, 100), 37: (2048, 49, 100, 100), 38: (0, 63, 52, 10), 39: (208, 50, 28, 10),
    40: (2048, 71, 24, 100), 41: (2048, 25, 256, 1000), 42: (0, 50, 68, 10), 43: (0, 25, 80, 100),
    44: (0, 100, 132, 100), 45: (2048, 49, 12, 100), 46: (2048, 25, 40, 10), 47: (124, 1, 4, 100),
    48: (2048, 99, 100, 1), 49: (0, 83, 68, 100), 50: (0, 166, 68, 10), 51: (2048, 104, 852, 1000),
    52: (0, 10, 273, 1), 53: (0, 400, 273, 1), 54: (0, 40, 273, 1), 55: (819, 188, 308, 10),
    56: (2048, 89, 588, 1000), 57: (1966, 166, 164, 10), 58: (2050, 2, 164, 1000),
    59: (2048, 61, 40, 10), 60: (0, 29, 36, 1000), 61: (0, 83, 68, 1000), 62: (0, 83, 68, 1000),
}


def curves():
    text = open(os.path.join(ROOT, "apps", "streamer", "stream_curves.inc")).read()
    out = {}
    for name, kind, body in re.findall(r"k_curve(\w)(Breaks|Slopes)\[\d+\] = \{([^}]*)\}", text):
        out.setdefault(name, {})[kind] = [int(v) for v in body.split(",")]
    return out


CURVES = curves()


def segment(base, raw, bp, slope, div, lo=None, hi=None):
    v = Decimal(base) + Decimal(raw - bp) * Decimal(slope) / Decimal(div)
    if lo is not None and v < lo:
        v = Decimal(lo)
    if hi is not None and v > hi:
        v = Decimal(hi)
    return v


def rising(name, raw, base_of, div, hi):
    bps, slopes = CURVES[name]["Breaks"], CURVES[name]["Slopes"]
    b = 0
    for i, bp in enumerate(bps):
        if bp <= raw:
            b = i
    return segment(base_of(b), raw, bps[b], slopes[b], div, None, hi)


def curve_d(raw):
    bps, slopes = CURVES["D"]["Breaks"], CURVES["D"]["Slopes"]
    b = next((i for i in range(1, 13) if raw >= bps[i]), 12)
    if raw // 4 > 894:
        b = 1
    return segment(1000 * b - 1000, raw, bps[b], slopes[b], 28, -2500, 11000) / 100


def value(sensor, raw):
    if sensor == 16:
        v = rising("A", raw, lambda b: 10 * b - 200, 600, None)
    elif sensor == 17:
        v = rising("B", raw, lambda b: 10 * b, 200, 750)
    elif sensor == 18:
        v = rising("C", raw, lambda b: 10 * b, 200, 1200)
    elif sensor == 29:
        v = curve_d(raw)
    elif sensor == 63:
        v = Decimal(0)
    else:
        o, m, d1, d2 = ROWS[sensor]
        v = Decimal(raw - o) * m / d1 / d2
    v = v.quantize(Decimal("0.0001"), rounding=ROUND_HALF_UP)
    if abs(v) < Decimal("0.0001"):
        v = Decimal(0)
    return v


def main():
    lines = []
    common = [0, 1, 2, 100, 152, 624, 796, 1605, 2047, 2048, 2049, 2497, 3000, 4094, 4095]
    for s in range(64):
        raws = list(common)
        if s in (16, 17, 18, 29):
            name = {16: "A", 17: "B", 18: "C", 29: "D"}[s]
            for bp in CURVES[name]["Breaks"]:
                raws += [bp - 1, bp, bp + 1]
            raws += list(range(0, 4096, 37))
        for r in sorted(set(x for x in raws if 0 <= x <= 4095)):
            v = value(s, r)
            lines.append("%d %d %s" % (s, r, "0" if v == 0 else format(v.normalize(), "f")))
    path = os.path.join(ROOT, "apps", "streamer", "tests", "data", "stream_values.txt")
    with open(path, "w") as f:
        f.write("# sensor raw value (tools/gen_stream_values.py)\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
