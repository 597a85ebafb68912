#!/usr/bin/env python3
"""Writes the reference fixtures of the numeric library's solver, statistics
and matrix tests from an independent computation: exact rationals (fractions)
for determinants, inverses and linear systems, mpmath at 50 digits for the
statistics, the regression fits, integrals and roots.

Every expected value is written rounded half-even to 12 significant digits
as d.dddddddddddEe (the calculator's own precision); the tests compare within
a few units of the last digit where the calculator's 12-digit arithmetic may
legitimately differ from the exact value.

Usage: tools/gen_numerics_fixtures.py   (rewrites the files in place)
"""
import os
import random
from fractions import Fraction

import mpmath

mpmath.mp.dps = 50
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEC_DATA = os.path.join(ROOT, "decimal", "tests", "data")
LANG_DATA = os.path.join(ROOT, "language", "tests", "data")


def fmt(v):
    """12 significant digits, half-even, as d.dddddddddddEe; 0 as 0.00000000000E0."""
    v = mpmath.mpf(v) if not isinstance(v, Fraction) else mpmath.mpf(v.numerator) / v.denominator
    if v == 0:
        return "0.00000000000E0"
    sign = "-" if v < 0 else ""
    v = abs(v)
    e = int(mpmath.floor(mpmath.log10(v)))
    # exact scaling in mpmath, then half-even to an integer of 12 digits
    m = v / mpmath.mpf(10) ** (e - 11)
    if m >= 10 ** 12:
        e += 1
        m = v / mpmath.mpf(10) ** (e - 11)
    if m < 10 ** 11:
        e -= 1
        m = v / mpmath.mpf(10) ** (e - 11)
    q = int(mpmath.nint(m))  # mpmath nint rounds half to even
    if q >= 10 ** 12:
        q //= 10
        e += 1
    s = str(q)
    return "%s%s.%sE%d" % (sign, s[0], s[1:], e)


def fmt_frac(fr):
    """Exact rational to 12 digits, half-even, without going through binary."""
    if fr == 0:
        return "0.00000000000E0"
    sign = "-" if fr < 0 else ""
    fr = abs(fr)
    e = 0
    while fr >= 10 ** (e + 1):
        e += 1
    while fr < Fraction(10) ** e:
        e -= 1
    scaled = fr / Fraction(10) ** (e - 11)
    q, r = divmod(scaled.numerator, scaled.denominator)
    twice = 2 * r
    if twice > scaled.denominator or (twice == scaled.denominator and q % 2 == 1):
        q += 1
    if q >= 10 ** 12:
        q //= 10
        e += 1
    s = str(q)
    return "%s%s.%sE%d" % (sign, s[0], s[1:], e)


def dstr(v):
    """A data value as the test reads it (plain decimal text)."""
    return str(v)


# ---------------------------------------------------------------- matrices
def det_frac(a):
    n = len(a)
    m = [row[:] for row in a]
    d = Fraction(1)
    for c in range(n):
        p = next((r for r in range(c, n) if m[r][c] != 0), None)
        if p is None:
            return Fraction(0)
        if p != c:
            m[c], m[p] = m[p], m[c]
            d = -d
        d *= m[c][c]
        for r in range(c + 1, n):
            f = m[r][c] / m[c][c]
            for k in range(c, n):
                m[r][k] -= f * m[c][k]
    return d


def solve_frac(a, rhs_cols):
    """Gauss-Jordan over fractions; returns the columns solved, or None."""
    n = len(a)
    m = [list(a[i]) + [rhs_cols[i][j] for j in range(len(rhs_cols[0]))] for i in range(n)]
    w = len(m[0])
    for c in range(n):
        p = next((r for r in range(c, n) if m[r][c] != 0), None)
        if p is None:
            return None
        m[c], m[p] = m[p], m[c]
        pv = m[c][c]
        m[c] = [x / pv for x in m[c]]
        for r in range(n):
            if r != c and m[r][c] != 0:
                f = m[r][c]
                m[r] = [m[r][k] - f * m[c][k] for k in range(w)]
    return [row[n:] for row in m]


def matrix_fixtures():
    rnd = random.Random(1121)
    lines = ["# Random integer matrices: exact determinant and inverse (fractions).",
             "# det <rows ';' cells ','> -> <det>",
             "# inv <matrix> -> <cells row by row, ','>   (singular: 'singular')",
             "# rref <n x n+1 system> -> <solution>  (singular: 'singular')"]
    sizes = [1, 2, 2, 3, 3, 3, 4, 4, 5, 5, 6, 7, 8, 10]
    for n in sizes:
        a = [[Fraction(rnd.randint(-9, 9)) for _ in range(n)] for _ in range(n)]
        text = ";".join(",".join(str(int(x)) for x in row) for row in a)
        lines.append("det %s -> %s" % (text, fmt_frac(det_frac(a))))
        ident = [[Fraction(int(i == j)) for j in range(n)] for i in range(n)]
        inv = solve_frac(a, ident)
        if inv is None:
            lines.append("inv %s -> singular" % text)
        else:
            lines.append("inv %s -> %s" % (text, ",".join(fmt_frac(x) for row in inv for x in row)))
    # singular ones: a repeated row and a zero column
    for a in ([[1, 2, 3], [2, 4, 6], [1, 0, 1]], [[0, 1], [0, 5]]):
        fa = [[Fraction(x) for x in row] for row in a]
        text = ";".join(",".join(str(x) for x in row) for row in a)
        lines.append("det %s -> %s" % (text, fmt_frac(det_frac(fa))))
        lines.append("inv %s -> singular" % text)
    for n in (2, 3, 4, 6):
        a = [[Fraction(rnd.randint(-9, 9)) for _ in range(n)] for _ in range(n)]
        b = [[Fraction(rnd.randint(-20, 20))] for _ in range(n)]
        text = ";".join(",".join(str(int(x)) for x in a[i]) + "," + str(int(b[i][0])) for i in range(n))
        sol = solve_frac(a, b)
        lines.append("rref %s -> %s" % (text, "singular" if sol is None else ",".join(fmt_frac(r[0]) for r in sol)))
    return lines


def mat_text(a):
    """A matrix of Fractions whose cells are m x 10^e as the test reads it."""
    def cell(x):
        if x == 0:
            return "0"
        if x.denominator == 1 and abs(x.numerator) < 10 ** 12:
            return str(x.numerator)
        if x.denominator == 1:
            m, e = x.numerator, 0
            while m % 10 == 0:
                m //= 10
                e += 1
            return "%dE%d" % (m, e)
        e = 0
        while x.denominator != 1 and e > -400:
            x *= 10
            e -= 1
        m = x.numerator
        while m % 10 == 0:
            m //= 10
            e += 1
        return "%dE%d" % (m, e)
    return ";".join(",".join(cell(x) for x in row) for row in a)


def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(len(b))) for j in range(len(b[0]))]
            for i in range(len(a))]


def mat_inv(a):
    n = len(a)
    return solve_frac(a, [[Fraction(int(i == j)) for j in range(n)] for i in range(n)])


def cells(m):
    return ",".join(fmt_frac(x) for row in m for x in row)


def scaled_matrix_fixtures():
    """Matrices with large and small entries, where a clean-up threshold taken from the
    wrong scale would zero or square off result cells; exact results by fractions."""
    rnd = random.Random(1312)
    lines = ["# Matrices with large and small entries: exact results (fractions).",
             "# inv <matrix> -> <cells row by row>   (singular: 'singular')",
             "# div <A> <B> -> <cells of B^-1 x A>",
             "# pow <A> <n> -> <cells of A^n>",
             "# detx <integer matrix> -> <the exact determinant rounded once: equal to the last digit>",
             "# det <matrix> -> <det>  (close to the exact value)",
             "# rref <n x n+1 system> -> <solution>"]
    fixed = [[[10 ** 6, 0], [0, 10 ** 6]], [[10 ** 6]], [[9 * 10 ** 5, 10 ** 5], [10 ** 5, 9 * 10 ** 5]],
             [[Fraction(1, 10 ** 6), 0], [0, Fraction(2, 10 ** 6)]]]
    for a in fixed:
        a = [[Fraction(x) for x in row] for row in a]
        lines.append("inv %s -> %s" % (mat_text(a), cells(mat_inv(a))))
    for a in ([[1, 2, 3], [4, 5, 6], [7, 8, 9]], [[10 ** 6, 2 * 10 ** 6], [3 * 10 ** 6, 6 * 10 ** 6]]):
        lines.append("inv %s -> singular" % mat_text([[Fraction(x) for x in row] for row in a]))
    for e in (-9, -6, -3, 5, 6, 9, 14, 100):
        for n in (2, 3, 4):
            a = [[Fraction(rnd.randint(-9, 9)) * Fraction(10) ** e for _ in range(n)] for _ in range(n)]
            inv = mat_inv(a)
            if inv is not None:
                lines.append("inv %s -> %s" % (mat_text(a), cells(inv)))
    for ea, eb in ((0, 6), (6, 6), (-6, 0), (-6, -6), (5, -5)):
        n = 3
        a = [[Fraction(rnd.randint(-9, 9)) * Fraction(10) ** ea for _ in range(n)] for _ in range(n)]
        b = [[Fraction(rnd.randint(-9, 9)) * Fraction(10) ** eb for _ in range(n)] for _ in range(n)]
        binv = mat_inv(b)
        if binv is not None:
            lines.append("div %s %s -> %s" % (mat_text(a), mat_text(b), cells(mat_mul(binv, a))))
    for e in (6, -4):
        for k in (-1, -2, -3, -4, 3):
            a = [[Fraction(10) ** e, 0], [0, 2 * Fraction(10) ** e]] if k != 3 else \
                [[Fraction(rnd.randint(1, 9)) * Fraction(10) ** e for _ in range(2)] for _ in range(2)]
            base = mat_inv(a) if k < 0 else a
            r = [[Fraction(int(i == j)) for j in range(2)] for i in range(2)]
            for _ in range(abs(k)):
                r = mat_mul(r, base)
            lines.append("pow %s %d -> %s" % (mat_text(a), k, cells(r)))
    a = [[1, 2], [3, 4]]
    a = [[Fraction(x) * 10 ** 5 for x in row] for row in a]
    r = mat_inv(mat_mul(a, a))
    lines.append("pow %s -2 -> %s" % (mat_text(a), cells(r)))
    # Integer matrices: the determinant is the exact integer (rounded once to 12 digits).
    worked = [[0, 3, -8, -1, 4], [5, -9, -6, -6, 6], [-1, 9, -8, 9, -6], [6, -2, -5, -6, 6],
              [-6, 4, -9, 2, 3]]
    mats = [worked]
    for n in (2, 3, 4, 5, 6):
        for _ in range(4):
            mats.append([[rnd.randint(-9, 9) for _ in range(n)] for _ in range(n)])
    # Larger integers whose minors still fit 128 bits: determinants of 13 to 40 digits,
    # rounded once. (Cells times 10^5 below 1E18 convert too.)
    for n, lim, scale in ((3, 10 ** 6, 1), (3, 10 ** 4, 10 ** 5), (4, 10 ** 5, 1), (4, 10 ** 5, 1),
                          (5, 10 ** 3, 1), (5, 999, 1)):
        mats.append([[rnd.randint(-lim, lim) * scale for _ in range(n)] for _ in range(n)])
    for m in mats:
        fm = [[Fraction(x) for x in row] for row in m]
        lines.append("detx %s -> %s" % (mat_text(fm), fmt_frac(det_frac(fm))))
    # Minors beyond 128 bits: elimination in decimals, close to the exact value.
    for n, scale in ((3, 1), (5, 1), (6, 10 ** 5)):
        m = [[rnd.randint(-999999999999, 999999999999) * scale for _ in range(n)] for _ in range(n)]
        fm = [[Fraction(x) for x in row] for row in m]
        lines.append("det %s -> %s" % (mat_text(fm), fmt_frac(det_frac(fm))))
    # Systems that need a pivot search: a tiny first coefficient.
    for sys_ in ([[Fraction(1, 10 ** 12), 1, 2], [1, 1, 2]],
                 [[Fraction(1, 10 ** 9), 3, 7], [2, -1, 1]],
                 [[Fraction(1, 10 ** 10), 1, 1, 3], [1, 2, 3, 6], [4, 5, 7, 16]]):
        fs = [[Fraction(x) for x in row] for row in sys_]
        n = len(fs)
        sol = solve_frac([row[:n] for row in fs], [[row[n]] for row in fs])
        lines.append("rref %s -> %s" % (mat_text(fs), ",".join(fmt_frac(r[0]) for r in sol)))
    return lines


# ------------------------------------------------------------- statistics
ONEVAR_SETS = [
    # (type, values, second values or None)
    (1, ["2", "4", "4", "4", "5", "5", "7", "9"], None),
    (1, ["1.5", "-2.25", "3.125", "10", "0.001", "7.75", "-3"], None),
    (1, ["123456.789", "123456.791", "123456.788", "123456.790"], None),
    (2, ["1", "2", "3", "4", "5"], ["3", "0", "2", "7", "1"]),
    (3, ["10", "20", "30"], ["0.5", "1.25", "2.75"]),
    (4, ["1", "2", "3", "4"], ["2", "-1", "0.5", "3"]),
]


def onevar(tp, xs, ws):
    xs = [mpmath.mpf(x) for x in xs]
    ws = [mpmath.mpf(w) for w in ws] if ws else None
    if tp == 1:
        vals, wts = xs, [1] * len(xs)
        s = sum(xs)
        n = len(xs)
    elif tp == 4:
        vals, wts = xs, ws
        s = sum(x * w for x, w in zip(xs, ws))
        n = len(xs)
    else:
        vals, wts = xs, ws
        s = sum(x * w for x, w in zip(xs, ws))
        n = sum(ws)
    mean = s / n
    sumsq = sum(w * v * v for v, w in zip(vals, wts))
    ss = sum(w * (mean - v) ** 2 for v, w in zip(vals, wts))
    pvar = ss / n
    svar = ss / (n - 1)
    return [s, sumsq, mean, mpmath.sqrt(svar), svar, mpmath.sqrt(pvar), pvar, ss,
            mpmath.sqrt(svar) / mpmath.sqrt(n), n]


FIT_X = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "10"]
FIT_Y = ["2.1", "3.9", "6.2", "7.8", "10.1", "12.2", "13.8", "16.1", "18.3", "19.9"]
GROW_Y = ["3.2", "4.1", "5.9", "8.4", "12.5", "17.9", "26.3", "37.8", "55.1", "80.4"]
POLY_X = ["-3", "-2", "-1", "0", "1", "2", "3", "4", "5"]
POLY_Y = ["20.5", "9.1", "2.8", "1.2", "2.9", "9.2", "19.8", "35.1", "54.7"]


def linear_family(tp, xs, ys):
    x = [mpmath.mpf(v) for v in xs]
    y = [mpmath.mpf(v) for v in ys]
    X = [mpmath.log(v) for v in x] if tp in (1, 3) else ([1 / v for v in x] if tp == 5 else x)
    Y = [mpmath.log(v) for v in y] if tp in (2, 3, 4) else y
    n = len(X)
    mx, my = sum(X) / n, sum(Y) / n
    sxx = sum((a - mx) ** 2 for a in X)
    syy = sum((b - my) ** 2 for b in Y)
    sxy = sum((a - mx) * (b - my) for a, b in zip(X, Y))
    slope = sxy / sxx
    icpt = my - slope * mx
    m = mpmath.exp(slope) if tp == 4 else slope
    b = mpmath.exp(icpt) if tp in (2, 3, 4) else icpt
    r = sxy / mpmath.sqrt(sxx * syy)
    scov = sxy / (n - 1)
    return [m, b, r, r * r, scov, scov * (n - 1) / n]


def poly_fit(deg, xs, ys):
    x = [mpmath.mpf(v) for v in xs]
    y = [mpmath.mpf(v) for v in ys]
    a = mpmath.matrix(len(x), deg + 1)
    for i, xv in enumerate(x):
        for j in range(deg + 1):
            a[i, j] = xv ** j
    coef, _ = mpmath.qr_solve(a, mpmath.matrix(y))  # least squares, independent of the normal equations
    c = [coef[j] for j in range(deg + 1)]
    ybar = sum(y) / len(y)
    fit = [sum(c[j] * xv ** j for j in range(deg + 1)) for xv in x]
    r2 = sum((f - ybar) ** 2 for f in fit) / sum((yv - ybar) ** 2 for yv in y)
    return c + [r2]


def median_of_halves(v):
    """Quartiles as the calculator takes them: median, then the medians of the
    halves that leave out the median element of an odd count."""
    def med(a):
        n = len(a)
        return a[n // 2] if n % 2 else (a[n // 2 - 1] + a[n // 2]) / 2
    v = sorted(v)
    n = len(v)
    if n == 1:
        return v[0], v[0], v[0], v[0], v[0]
    lower = v[: n // 2]
    upper = v[(n + 1) // 2:]
    return v[0], med(lower), med(v), med(upper), v[-1]


def stat_fixtures():
    lines = ["# One-variable statistics (mpmath, 50 digits).",
             "# onevar <type> <x,...> [| <second,...>] -> sum sumsq mean s svar sigma pvar ss se n"]
    for tp, xs, ws in ONEVAR_SETS:
        data = ",".join(xs) + ((" | " + ",".join(ws)) if ws else "")
        lines.append("onevar %d %s -> %s" % (tp, data, " ".join(fmt(v) for v in onevar(tp, xs, ws))))
    lines.append("# Linear-family fits: fit <type> <x,...> | <y,...> -> m b r r2 scov pcov")
    for tp in range(6):
        ys = GROW_Y if tp in (2, 4) else FIT_Y
        lines.append("fit %d %s | %s -> %s" % (tp, ",".join(FIT_X), ",".join(ys),
                                              " ".join(fmt(v) for v in linear_family(tp, FIT_X, ys))))
    lines.append("# Polynomial fits (least squares by QR): poly <degree> <x> | <y> -> c0 .. cd R2")
    for deg in (2, 3, 4):
        lines.append("poly %d %s | %s -> %s" % (deg, ",".join(POLY_X), ",".join(POLY_Y),
                                               " ".join(fmt(v) for v in poly_fit(deg, POLY_X, POLY_Y))))
    lines.append("# Quartiles, median of halves: quart <values> -> min q1 median q3 max")
    rnd = random.Random(7)
    sets = [["1", "2", "3", "4"], ["1", "2", "3", "4", "5"], ["7"], ["3", "1"],
            ["5", "1", "4", "2", "3", "9", "8"]]
    for n in (10, 11, 25, 100):
        sets.append([str(rnd.randint(-500, 500) / 10) for _ in range(n)])
    for s in sets:
        q = median_of_halves([Fraction(x) for x in s])
        lines.append("quart %s -> %s" % (",".join(s), " ".join(fmt_frac(v) for v in q)))
    return lines


# --------------------------------------------------- integrals and roots
def solve_fixtures():
    f = {
        "square": lambda x: x * x,
        "cubic": lambda x: x ** 3 - 2 * x - 5,
        "recip1px2": lambda x: 1 / (1 + x * x),
        "recip": lambda x: 1 / x,
        "quartic": lambda x: x ** 4 - 3 * x ** 3 + x - 7,
    }
    lines = ["# Integrals (mpmath quad): integral <function> <a> <b> -> <value>",
             "# Functions: square x^2, cubic x^3-2x-5, recip1px2 1/(1+x^2), recip 1/x, quartic x^4-3x^3+x-7"]
    for name, a, b in [("square", "0", "3"), ("cubic", "-1", "2.5"), ("recip1px2", "0", "1"),
                       ("recip1px2", "-10", "10"), ("recip", "1", "2"), ("recip", "0.01", "100"),
                       ("quartic", "-2", "1"), ("square", "5", "-1")]:
        v = mpmath.quad(f[name], [mpmath.mpf(a), mpmath.mpf(b)])
        lines.append("integral %s %s %s -> %s" % (name, a, b, fmt(v)))
    lines.append("# Roots (mpmath findroot): root <function> <guess1> <guess2> -> <root>")
    for name, g1, g2, start in [("cubic", "2", "3", 2), ("cubic", "0", "10", 2),
                                ("quartic", "2", "4", 3), ("quartic", "-2", "0", -1.3),
                                ("recip1px2", "0", "1", None)]:
        if start is None:
            continue
        v = mpmath.findroot(f[name], mpmath.mpf(start))
        lines.append("root %s %s %s -> %s" % (name, g1, g2, fmt(v)))
    return lines


def write(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as fh:
        fh.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    write(os.path.join(LANG_DATA, "num_matrix_exact.txt"), matrix_fixtures())
    write(os.path.join(LANG_DATA, "num_matrix_scaled.txt"), scaled_matrix_fixtures())
    write(os.path.join(DEC_DATA, "num_stat_reference.txt"), stat_fixtures())
    write(os.path.join(DEC_DATA, "num_solve_reference.txt"), solve_fixtures())
