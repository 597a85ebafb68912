#!/usr/bin/python3
"""Reference results of the statistics apps, computed independently of the calculator.

One-variable results: Python's statistics module and exact fractions (mean, standard
deviations, sums) with quartiles by the median of halves over the frequency-expanded data
(the median element left out of both halves for an odd count). Two-variable fits: least
squares on the transformed data (linear, logarithmic, exponential, power, exponent, inverse)
and the normal equations solved exactly in fractions (quadratic, cubic, quartic), with
mpmath at 40 digits for logarithms and exponentials. Results are written with 15 significant
digits; the tests compare about 11.

Run: /usr/bin/python3 tools/gen_stat_fixtures.py (writes the two fixture files).
"""
import random
import statistics
from fractions import Fraction as F
from pathlib import Path

import mpmath

mpmath.mp.dps = 40
ROOT = Path(__file__).resolve().parent.parent


def num(x):
    if isinstance(x, F):
        x = mpmath.mpf(x.numerator) / x.denominator
    return mpmath.nstr(mpmath.mpf(x), 15, strip_zeros=True, min_fixed=-5, max_fixed=15)


def text_list(values):
    return "{" + ",".join(str(v) for v in values) + "}"


def median(sorted_values):
    n = len(sorted_values)
    if n % 2:
        return sorted_values[n // 2]
    return (sorted_values[n // 2 - 1] + sorted_values[n // 2]) / 2


def one_var(data, freq):
    exp = []
    for v, f in zip(data, freq):
        exp += [F(v)] * f
    n = len(exp)
    s = sorted(exp)
    half = n // 2
    lower = s[:half] if n > 1 else s
    upper = s[(n + 1) // 2:] if n > 1 else s
    mean = sum(exp) / n
    ss = sum((x - mean) ** 2 for x in exp)
    sx = mpmath.sqrt(mpmath.mpf(ss.numerator) / ss.denominator / (n - 1))
    sigma = mpmath.sqrt(mpmath.mpf(ss.numerator) / ss.denominator / n)
    # Cross-check of the exact formulas against the statistics module.
    assert abs(float(sx) - statistics.stdev([float(x) for x in exp])) < 1e-9 * max(1, float(sx))
    return {
        "NbItem": n, "Min": s[0], "Q1": median(lower), "Med": median(s), "Q3": median(upper),
        "Max": s[-1], "ΣX": sum(exp), "ΣX2": sum(x * x for x in exp), "MeanX": mean,
        "sX": sx, "σX": sigma, "serrX": sx / mpmath.sqrt(n),
    }


def mp(x):
    return mpmath.mpf(x.numerator) / x.denominator if isinstance(x, F) else mpmath.mpf(x)


def linear_fit(xs, ys):
    n = len(xs)
    mx = sum(xs) / n
    my = sum(ys) / n
    sxx = sum((x - mx) ** 2 for x in xs)
    syy = sum((y - my) ** 2 for y in ys)
    sxy = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
    slope = sxy / sxx
    r = sxy / mpmath.sqrt(sxx * syy)
    return slope, my - slope * mx, r, sxy / (n - 1), sxy / n


TRANSFORMS = {
    0: (lambda x: x, lambda y: y),
    1: (mpmath.log, lambda y: y),
    2: (lambda x: x, mpmath.log),
    3: (mpmath.log, mpmath.log),
    4: (lambda x: x, mpmath.log),
    5: (lambda x: 1 / x, lambda y: y),
}


def poly_fit(xs, ys, degree):
    # Normal equations in exact fractions, solved by Gauss-Jordan elimination.
    size = degree + 1
    a = [[sum(x ** (i + j) for x in xs) for j in range(size)] + [sum(y * x ** i for x, y in zip(xs, ys))]
         for i in range(size)]
    for col in range(size):
        pivot = next(r for r in range(col, size) if a[r][col] != 0)
        a[col], a[pivot] = a[pivot], a[col]
        p = a[col][col]
        a[col] = [v / p for v in a[col]]
        for r in range(size):
            if r != col and a[r][col] != 0:
                f = a[r][col]
                a[r] = [v - f * w for v, w in zip(a[r], a[col])]
    coef = [a[i][size] for i in range(size)]
    my = sum(ys) / len(ys)
    fitted = [sum(c * x ** i for i, c in enumerate(coef)) for x in xs]
    total = sum((y - my) ** 2 for y in ys)
    explained = sum((f - my) ** 2 for f in fitted)
    return coef, explained / total


def two_var(model, xs, ys):
    fx, fy = [F(str(x)) for x in xs], [F(str(y)) for y in ys]
    n = len(fx)
    out = {"NbItem": n, "ΣX": sum(fx), "ΣX2": sum(x * x for x in fx), "MeanX": sum(fx) / n,
           "ΣY": sum(fy), "ΣY2": sum(y * y for y in fy), "MeanY": sum(fy) / n,
           "ΣXY": sum(x * y for x, y in zip(fx, fy))}
    for name, vs in (("X", fx), ("Y", fy)):
        m = sum(vs) / n
        ss = mp(sum((v - m) ** 2 for v in vs))
        out["s" + name] = mpmath.sqrt(ss / (n - 1))
        out["σ" + name] = mpmath.sqrt(ss / n)
        out["serr" + name] = out["s" + name] / mpmath.sqrt(n)
    if model <= 5:
        tx, ty = TRANSFORMS[model]
        slope, intercept, r, scov, pcov = linear_fit([tx(mp(x)) for x in fx], [ty(mp(y)) for y in fy])
        m, b = slope, intercept
        if model in (2, 3, 4):
            b = mpmath.exp(intercept)
        if model == 4:
            m = mpmath.exp(slope)
        out.update({"Corr": r, "CoefDet": r * r, "sCov": scov, "σCov": pcov, "c0": m, "c1": b})
    else:
        coef, r2 = poly_fit(fx, fy, model - 5)
        out["CoefDet"] = r2
        for i, c in enumerate(coef):
            out["c%d" % i] = c
    return out


def main():
    rng = random.Random(36)
    one_cases = [
        ([1, 2, 3, 4], None),
        ([1, 2, 3, 4, 5], None),
        ([3.5, -2, 7, 7, 0.25, 10, 4], None),
        ([1, 2, 3], [1, 1, 2]),
        ([10, 20, 30, 40], [3, 1, 4, 2]),
        ([5, 1, 4], [0, 2, 1]),
        ([round(rng.uniform(-50, 50), 2) for _ in range(25)], None),
        ([rng.randint(1, 9) for _ in range(12)], [rng.randint(1, 5) for _ in range(12)]),
    ]
    lines = ["# data | frequency or - | name=value ... (tools/gen_stat_fixtures.py)"]
    for data, freq in one_cases:
        r = one_var([F(str(v)) for v in data], freq or [1] * len(data))
        fields = " ".join("%s=%s" % (k, num(v)) for k, v in r.items())
        lines.append("%s | %s | %s" % (text_list(data), text_list(freq) if freq else "-", fields))
    (ROOT / "apps/stat1var/tests/data/onevar.txt").write_text("\n".join(lines) + "\n", encoding="utf-8")

    xs = [1, 2, 3, 4, 5, 6, 7, 8]
    noise = [0.3, -0.2, 0.15, -0.4, 0.25, 0.1, -0.3, 0.2]
    shapes = {
        0: lambda x: 3 * x - 7,
        1: lambda x: 4 * mpmath.log(x) + 2,
        2: lambda x: 1.5 * mpmath.exp(0.3 * x),
        3: lambda x: 2 * x ** 1.4,
        4: lambda x: 3 * 1.25 ** x,
        5: lambda x: 6 / x + 1,
        7: lambda x: 0.5 * x * x - 3 * x + 4,
        8: lambda x: 0.1 * x ** 3 - x * x + 2 * x + 5,
        9: lambda x: 0.02 * x ** 4 - 0.3 * x ** 3 + x * x + 1,
    }
    lines = ["# model | x | y | name=value ... (coefficients c0.. in the app's order)"]
    for model, shape in shapes.items():
        ys = [float(mpmath.nstr(mpmath.mpf(shape(x)) + mpmath.mpf(str(e)), 6)) for x, e in zip(xs, noise)]
        r = two_var(model, xs, ys)
        fields = " ".join("%s=%s" % (k, num(v)) for k, v in r.items())
        lines.append("%d | %s | %s | %s" % (model, text_list(xs), text_list(ys), fields))
    (ROOT / "apps/stat2var/tests/data/fits.txt").write_text("\n".join(lines) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
