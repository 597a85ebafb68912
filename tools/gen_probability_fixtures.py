#!/usr/bin/env python3
"""Writes the reference fixtures of the probability, inference and
time-value-of-money routines to decimal/tests/data/prob_*.txt.

Every expected value is computed independently of the C++ code: exact
integers for factorials and combinations, mpmath at 40 digits for the
special functions, distributions and inverses, closed forms (and mpmath's
root finder for the rate) for the time value of money. Values are rounded
half to even to 12 significant digits and written as d.dddddddddddE±n.

Line format:  op arg1 arg2 ... -> expected1 [expected2 ...]
Run from the repository root:  python3 tools/gen_probability_fixtures.py
"""
import decimal
import math
import os

import mpmath as mp

mp.mp.dps = 40
decimal.getcontext().prec = 60
OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                       "decimal", "tests", "data")


def r12(v):
    """A number (int, mpf or Decimal) rounded half to even to 12 digits."""
    if isinstance(v, int):
        d = decimal.Decimal(v)
    elif isinstance(v, decimal.Decimal):
        d = v
    else:
        if mp.isnan(v):
            return "NaN"
        if mp.isinf(v):
            return "Inf" if v > 0 else "-Inf"
        d = decimal.Decimal(mp.nstr(v, 45, min_fixed=1, max_fixed=0))
    if d == 0:
        return "0"
    sign = "-" if d < 0 else ""
    d = abs(d)
    e = d.adjusted()
    q = d.scaleb(-e).quantize(decimal.Decimal("1.00000000000"),
                               rounding=decimal.ROUND_HALF_EVEN)
    if q >= 10:
        q = (q / 10).quantize(decimal.Decimal("1.00000000000"),
                              rounding=decimal.ROUND_HALF_EVEN)
        e += 1
    return "%s%sE%d" % (sign, q, e)


def fmt_args(args):
    return " ".join(str(a) for a in args)


def line(op, args, *results):
    return "%s %s -> %s" % (op, fmt_args(args), " ".join(results))


# ---------------------------------------------------------------- gamma part
def random_draws():
    seed = 3308353309995003
    out = []
    for _ in range(6):
        p = seed * 2851130928467 % 10**15
        seed = p
        digits = str(p).rjust(15, "0")
        lead = len(digits) - len(digits.lstrip("0"))
        mant = digits.lstrip("0")[:12].ljust(12, "0")
        out.append("%s.%sE%d" % (mant[0], mant[1:], -1 - lead))
    return out


def gamma_part():
    rows = ["# n! for every n from 0 to 253: exact products rounded half to even"]
    for n in range(0, 254):
        rows.append(line("fact", [n], r12(math.factorial(n))))
    rows.append("# x! for non-integers is gamma(x + 1)")
    for x in ["0.5", "2.5", "-0.5", "-2.5", "-7.25", "3.7", "6.5", "7.3",
              "12.34", "100.5", "170.6", "200.25", "253.1"]:
        rows.append(line("fact", [x], r12(mp.gamma(mp.mpf(x) + 1))))
    rows.append("# gamma over the axis: near zero, rational range, Stirling, reflection")
    for x in ["0.001", "-0.001", "0.03125", "-0.03125", "0.02", "-0.02", "0.1",
              "0.5", "1", "1.5", "2", "2.5", "3", "4.7", "7.77", "10.2",
              "12.9", "13", "13.1", "20.5", "50.5", "100.3", "170.6", "500.5",
              "1000.5", "1024", "1024.5", "1500.3", "1776.4",
              "-0.5", "-1.5", "-2.5", "-3.7", "-10.3", "-12.9", "-13.5",
              "-20.5", "-100.5", "-170.2"]:
        rows.append(line("gamma", [x], r12(mp.gamma(mp.mpf(x)))))
    rows.append("# ln|gamma(x)|")
    for x in ["0.001", "-0.001", "0.02", "0.5", "1.5", "2", "2.5", "3.3",
              "7.5", "12.9", "13", "20.5", "34", "34.5", "100.25", "1000.5",
              "1E5", "123456.7", "1E10", "3E10", "1E20", "1E300",
              "-0.5", "-2.5", "-12.9", "-33.5", "-34.5", "-100.3", "-1000.7"]:
        rows.append(line("lngamma", [x], r12(mp.log(abs(mp.gamma(mp.mpf(x)))))
                         if mp.mpf(x) < 1E5 else
                         r12(mp.loggamma(mp.mpf(x)))))
    rows.append("# COMB(n, k) and PERM(n, k) as exact integers (op n k)")
    for n, k in [(5, 2), (10, 0), (10, 10), (52, 5), (100, 50), (60, 30),
                 (1000, 500), (999999999999, 2), (123456, 3), (1000, 3),
                 (500, 250)]:
        rows.append(line("comb", [n, k], r12(math.comb(n, k))))
    for n, k in [(5, 2), (10, 3), (10, 10), (10, 9), (20, 0), (100, 20),
                 (200, 100), (253, 200), (999999999999, 3), (30, 29)]:
        rows.append(line("perm", [n, k], r12(math.perm(n, k))))
    rows.append("# the first draws of the generator from the default seed")
    rows.append(line("random", ["default"], *random_draws()))
    return rows


# -------------------------------------------------------- distribution part
def bisect(f, lo, hi):
    """The root of an increasing f in [lo, hi], to the working precision."""
    for _ in range(160):
        mid = (lo + hi) / 2
        if f(mid) < 0:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def ncdf_upper(mean, var, x):
    return mp.ncdf(-(mp.mpf(x) - mp.mpf(mean)) / mp.sqrt(mp.mpf(var)))


def ncdf_inv(p):
    p = mp.mpf(p)
    if p == 0.5:
        return mp.mpf(0)
    if p > 0.5:
        return -ncdf_inv(1 - p)
    # Bisection on the lower tail, where ncdf keeps its relative precision.
    return bisect(lambda z: mp.ncdf(z) - p, mp.mpf(-40), mp.mpf(0))


def reg_beta(a, b, x):
    return mp.betainc(a, b, 0, x, regularized=True)


def inv_beta(a, b, y):
    a, b, y = mp.mpf(a), mp.mpf(b), mp.mpf(y)
    return bisect(lambda x: reg_beta(a, b, x) - y, mp.mpf(0), mp.mpf(1))


def inv_gamma_lower(a, p):
    a, p = mp.mpf(a), mp.mpf(p)
    return bisect(lambda x: mp.gammainc(a, 0, x, regularized=True) - p,
                  mp.mpf(0), 50 * a + 1000)


def tcdf(df, t):
    df, t = mp.mpf(df), mp.mpf(t)
    h = reg_beta(df / 2, mp.mpf(1) / 2, df / (df + t * t)) / 2
    return 1 - h if t > 0 else (h if t < 0 else mp.mpf(0.5))


def tpdf(df, t):
    df, t = mp.mpf(df), mp.mpf(t)
    return (mp.gamma((df + 1) / 2) / (mp.gamma(df / 2) * mp.sqrt(mp.pi * df)) *
            (1 + t * t / df) ** (-(df + 1) / 2))


def tinv(df, p):
    df, p = mp.mpf(df), mp.mpf(p)
    if p == mp.mpf(0.5):
        return mp.mpf(0)
    if p < 0.5:
        return -tinv(df, 1 - p)
    w = inv_beta(df / 2, mp.mpf(1) / 2, 2 * (1 - p))
    return mp.sqrt(df / w - df)


def fcdf(d1, d2, x):
    d1, d2, x = mp.mpf(d1), mp.mpf(d2), mp.mpf(x)
    return reg_beta(d1 / 2, d2 / 2, d1 * x / (d1 * x + d2))


def fpdf(d1, d2, x):
    d1, d2, x = mp.mpf(d1), mp.mpf(d2), mp.mpf(x)
    return (mp.sqrt((d1 * x) ** d1 * d2 ** d2 / (d1 * x + d2) ** (d1 + d2)) /
            (x * mp.beta(d1 / 2, d2 / 2)))


def finv(d1, d2, p):
    d1, d2, p = mp.mpf(d1), mp.mpf(d2), mp.mpf(p)
    w = inv_beta(d1 / 2, d2 / 2, p)
    return d2 * w / (d1 * (1 - w))


def chi2pdf(df, x):
    df, x = mp.mpf(df), mp.mpf(x)
    k = df / 2
    return x ** (k - 1) * mp.exp(-x / 2) / (2 ** k * mp.gamma(k))


def distribution_part():
    rows = ["# normal upper tail P(X > x): op mean variance x"]
    for m, v, x in [(0, 1, 0), (0, 1, "0.5"), (0, 1, 1), (0, 1, -1), (0, 1, "1.96"),
                    (0, 1, "2.31"), (0, 1, "2.32"), (0, 1, "2.33"), (0, 1, 3),
                    (0, 1, 5), (0, 1, 10), (0, 1, 20), (0, 1, 37), (0, 1, -2.32),
                    (0, 1, "-3.49"), (0, 1, "-3.5"), (0, 1, "-3.51"), (0, 1, -6),
                    (0, 1, "1E-8"), (100, 225, 130), (-5, "0.25", -6), (2, 4, 2)]:
        rows.append(line("normut", [m, v, x], r12(ncdf_upper(m, v, x))))
    rows.append("# normal density: op x mean sigma")
    for x, m, s in [(0, 0, 1), (1, 0, 1), ("-2.5", 0, 1), (130, 100, 15),
                    (10, 0, 1), ("0.3", "0.1", "0.01")]:
        x, m, s = mp.mpf(x), mp.mpf(m), mp.mpf(s)
        rows.append(line("normpdf", [mp.nstr(x, 20), mp.nstr(m, 20), mp.nstr(s, 20)],
                         r12(mp.npdf(x, m, s))))
    rows.append("# inverse normal: op mean variance p")
    for p in ["1E-300", "1E-100", "1E-20", "1E-10", "0.0001", "0.01", "0.025",
              "0.05", "0.1", "0.135335283236613", "0.13533528323662", "0.3",
              "0.5", "0.7", "0.864664716763387", "0.9", "0.975", "0.999",
              "0.9999999999"]:
        rows.append(line("normicdf", [0, 1, p], r12(ncdf_inv(p))))
    rows.append(line("normicdf", [10, 4, "0.9"], r12(10 + 2 * ncdf_inv("0.9"))))
    rows.append("# binomial: op n p k")
    for n, p, k in [(10, "0.5", 3), (10, "0.5", 0), (10, "0.5", 10), (20, "0.3", 7),
                    (100, "0.01", 2), (1000, "0.5", 500), (50, "0.9", 45),
                    (7, "0.25", 6)]:
        n_, p_ = n, mp.mpf(p)
        pdf = mp.binomial(n_, k) * p_ ** k * (1 - p_) ** (n_ - k)
        cdf = mp.fsum(mp.binomial(n_, j) * p_ ** j * (1 - p_) ** (n_ - j)
                      for j in range(0, k + 1))
        rows.append(line("binompdf", [n, p, k], r12(pdf)))
        rows.append(line("binomcdf", [n, p, k], r12(cdf)))
    rows.append("# Poisson: op mu k")
    for mu, k in [("1.5", 0), ("1.5", 1), ("1.5", 2), ("3", 5), ("10", 10),
                  ("0.1", 4), ("100", 90), ("1000", 1010), ("2.5", 7)]:
        m_ = mp.mpf(mu)
        pdf = mp.exp(-m_) * m_ ** k / mp.factorial(k)
        cdf = mp.fsum(mp.exp(-m_) * m_ ** j / mp.factorial(j) for j in range(k + 1))
        rows.append(line("poisspdf", [mu, k], r12(pdf)))
        rows.append(line("poisscdf", [mu, k], r12(cdf)))
    rows.append("# Poisson with a non-integer k: the density is e^-mu mu^c / c! over the whole")
    rows.append("# part c, except that every 0 < k < 2 gives mu e^-mu; the distribution is")
    rows.append("# 1 - P(k + 1, mu) with k as it stands, that is Q(k + 1, mu)")
    for mu, k in [("1.5", "0.5"), ("1.5", "0.9"), ("1.5", "1.7"), ("1.5", "2.7"),
                  ("4", "0.25"), ("4", "6.5")]:
        m_, k_ = mp.mpf(mu), mp.mpf(k)
        c = int(mp.floor(k_))
        pdf = mp.exp(-m_) * (m_ if c < 2 else m_ ** c / mp.factorial(c))
        rows.append(line("poisspdf", [mu, k], r12(pdf)))
        rows.append(line("poisscdf", [mu, k], r12(mp.gammainc(k_ + 1, m_, mp.inf, regularized=True))))
    rows.append("# small lower tails keep 12 significant digits")
    for mu, k in [("100", 40), ("50", 5), ("1000", 800), ("30", 1), ("200", 100), ("100", 10)]:
        m_ = mp.mpf(mu)
        cdf = mp.fsum(mp.exp(-m_) * m_ ** j / mp.factorial(j) for j in range(k + 1))
        rows.append(line("poisscdf", [mu, k], r12(cdf)))
    for n, p, k in [(100, "0.9", 50), (1000, "0.5", 400), (50, "0.99", 30), (20, "0.95", 5),
                    (200, "0.75", 100), (30, "0.999999", 25)]:
        p_ = mp.mpf(p)
        cdf = mp.fsum(mp.binomial(n, j) * p_ ** j * (1 - p_) ** (n - j) for j in range(0, k + 1))
        rows.append(line("binomcdf", [n, p, k], r12(cdf)))
    for d1, d2, x in [(97, 91, "0.0102107040853"), (10, 10, "0.1"), (20, 30, "0.2"),
                      (5, 5, "0.01"), (40, 3, "0.05")]:
        rows.append(line("fcdf", [d1, d2, x], r12(fcdf(d1, d2, x))))
    for df, p in [(2, "1E-9"), (5, "1E-10"), (1, "1E-12"), (10, "1E-20"), (3, "1E-8"),
                  (4, "3E-15")]:
        rows.append(line("chi2icdf", [df, p], r12(2 * inv_gamma_lower(mp.mpf(df) / 2, p))))
    rows.append("# regularised incomplete gamma: op a x -> P(a, x) Q(a, x)")
    for a, x in [("0.5", "0.1"), ("0.5", 2), (1, 1), (2, "0.5"), (3, 10),
                 ("2.5", "2.4"), (10, 3), (10, 15), (50, 45), (50, 60),
                 ("0.1", 5), (100, 100), ("1E-3", "1E-3"), (7, 30)]:
        a_, x_ = mp.mpf(a), mp.mpf(x)
        pl = mp.gammainc(a_, 0, x_, regularized=True)
        rows.append(line("igam", [a, x], r12(pl), r12(1 - pl)))
    rows.append("# inverse of P(a, x) = p: op a p")
    for a, p in [(1, "0.5"), ("0.5", "0.3"), (2, "0.05"), (5, "0.95"),
                 ("2.5", "0.5"), (20, "0.01"), (100, "0.99"), ("0.2", "0.9")]:
        rows.append(line("igami", [a, p], r12(inv_gamma_lower(a, p))))
    rows.append("# regularised incomplete beta: op a b x")
    for a, b, x in [(1, 1, "0.3"), (2, 3, "0.4"), ("0.5", "0.5", "0.2"),
                    (5, 2, "0.9"), (10, 10, "0.5"), (2, 100, "0.01"),
                    (100, 2, "0.99"), ("0.5", 20, "0.05"), (30, 40, "0.45"),
                    (3, "0.5", "0.98"), (1, 5, "0.999"), (200, 300, "0.4")]:
        rows.append(line("ibeta", [a, b, x], r12(reg_beta(mp.mpf(a), mp.mpf(b), mp.mpf(x)))))
    rows.append("# inverse incomplete beta: op a b y")
    for a, b, y in [(2, 3, "0.5"), ("0.5", "0.5", "0.3"), (5, 2, "0.9"),
                    (10, 10, "0.05"), (1, 1, "0.7"), (2, 50, "0.99"),
                    (30, 40, "0.5"), ("0.5", 4, "0.02")]:
        rows.append(line("ibetai", [a, b, y], r12(inv_beta(a, b, y))))
    rows.append("# chi-square: op df x / op df p")
    for df, x in [(1, "0.5"), (2, 2), (3, "7.81"), (10, 10), (10, "2.5"),
                  (30, 40), (100, 120), (5, "0.01")]:
        df_, x_ = mp.mpf(df), mp.mpf(x)
        rows.append(line("chi2cdf", [df, x], r12(mp.gammainc(df_ / 2, 0, x_ / 2, regularized=True))))
        rows.append(line("chi2pdf", [df, x], r12(chi2pdf(df, x))))
    for df, p in [(1, "0.95"), (2, "0.5"), (5, "0.05"), (10, "0.99"),
                  (30, "0.5"), (3, "0.001")]:
        rows.append(line("chi2icdf", [df, p], r12(2 * inv_gamma_lower(mp.mpf(df) / 2, p))))
    rows.append("# Student t: op df t / op df p")
    for df, t in [(1, 1), (1, -3), (2, "0.5"), (5, "2.015"), (10, "-1.812"),
                  (30, "2.75"), ("2.5", "1.3"), (100, "-0.2"), (4, 10)]:
        rows.append(line("tcdf", [df, t], r12(tcdf(df, t))))
        rows.append(line("tpdf", [df, t], r12(tpdf(df, t))))
        two = reg_beta(mp.mpf(df) / 2, mp.mpf(1) / 2, mp.mpf(df) / (mp.mpf(df) + mp.mpf(t) ** 2))
        rows.append(line("t2tail", [df, t], r12(two)))
    for df, p in [(1, "0.975"), (2, "0.1"), (5, "0.95"), (10, "0.3"),
                  (10, "0.7"), (30, "0.025"), (3, "0.999"), (20, "0.6")]:
        rows.append(line("ticdf", [df, p], r12(tinv(df, p))))
    rows.append("# Fisher F: op d1 d2 x / op d1 d2 p")
    for d1, d2, x in [(1, 1, 1), (2, 3, "0.5"), (5, 10, "2.33"), (10, 5, "4.74"),
                      (3, 30, "0.2"), (20, 20, "1.5")]:
        rows.append(line("fcdf", [d1, d2, x], r12(fcdf(d1, d2, x))))
        rows.append(line("fpdf", [d1, d2, x], r12(fpdf(d1, d2, x))))
    for d1, d2, p in [(1, 1, "0.5"), (2, 3, "0.95"), (5, 10, "0.05"),
                      (10, 5, "0.99"), (20, 20, "0.5")]:
        rows.append(line("ficdf", [d1, d2, p], r12(finv(d1, d2, p))))
    return rows


# ----------------------------------------------------------- inference part
def zcrit(alpha):
    return ncdf_inv(alpha)


def z_decide(z, alpha, code):
    z = mp.mpf(z)
    if code == 0:
        p = mp.ncdf(z)
        crit = zcrit(alpha)
    elif code == 1:
        p = 1 - mp.ncdf(z)
        crit = zcrit(1 - alpha)
    else:
        p = 2 * (1 - mp.ncdf(abs(z)))
        crit = zcrit(alpha / 2)
    return p, crit


def t_decide(df, t, alpha, code):
    t = mp.mpf(t)
    if code == 0:
        p = tcdf(df, t)
        crit = tinv(df, alpha)
    elif code == 1:
        p = tcdf(df, -t)
        crit = tinv(df, 1 - alpha)
    else:
        p = 2 * tcdf(df, -abs(t))
        crit = tinv(df, alpha / 2)
    return p, crit


def bounds(base, crit, se, code):
    b1 = base + crit * se
    b2 = base - crit * se if code == 2 else b1
    return b1, b2


def inference_part():
    M = mp.mpf
    rows = ["# Z test one mean: xbar n mu0 sigma alpha alt -> accept Z xbar P crit b1 b2 SE"]
    for xb, n, mu0, s, al, c in [("5.2", 30, 5, "0.6", "0.05", 1), ("5.2", 30, 5, "0.6", "0.05", 0),
                                 ("5.2", 30, 5, "0.6", "0.05", 2), ("98.1", 50, 100, 5, "0.01", 2),
                                 (5, 10, 5, 1, "0.1", 2)]:
        se = M(s) / mp.sqrt(n)
        z = (M(xb) - M(mu0)) / se
        p, crit = z_decide(z, M(al), c)
        b1, b2 = bounds(M(mu0), crit, se, c)
        rows.append(line("ztest1", [xb, n, mu0, s, al, c], r12(int(M(al) <= p)), r12(z), r12(M(xb)),
                         r12(p), r12(crit), r12(b1), r12(b2), r12(se)))
    rows.append("# Z test two means: x1 x2 n1 n2 s1 s2 alpha alt")
    for x1, x2, n1, n2, s1, s2, al, c in [("10.5", "9.8", 40, 35, 2, "2.5", "0.05", 2),
                                          ("10.5", "9.8", 40, 35, 2, "2.5", "0.05", 1)]:
        se = mp.sqrt(M(s1) ** 2 / n1 + M(s2) ** 2 / n2)
        z = (M(x1) - M(x2)) / se
        p, crit = z_decide(z, M(al), c)
        b1, b2 = bounds(M(x1) - M(x2), crit, se, c)
        rows.append(line("ztest2", [x1, x2, n1, n2, s1, s2, al, c], r12(int(M(al) <= p)), r12(z),
                         r12(M(x1) - M(x2)), r12(p), r12(crit), r12(b1), r12(b2), "1"))
    rows.append("# Z test one proportion: x n pi0 alpha alt")
    for x, n, p0, al, c in [(55, 100, "0.5", "0.05", 1), (12, 40, "0.4", "0.05", 2)]:
        ph = M(x) / n
        se0 = mp.sqrt(M(p0) * (1 - M(p0)) / n)
        z = (ph - M(p0)) / se0
        p, crit = z_decide(z, M(al), c)
        b1, b2 = bounds(M(p0), crit, mp.sqrt(ph * (1 - ph) / n), c)
        rows.append(line("zprop1", [x, n, p0, al, c], r12(int(M(al) <= p)), r12(z), r12(ph),
                         r12(p), r12(crit), r12(b1), r12(b2), r12(se0)))
    rows.append("# Z test two proportions: x1 x2 n1 n2 alpha alt")
    for x1, x2, n1, n2, al, c in [(45, 30, 100, 90, "0.05", 2), (45, 30, 100, 90, "0.05", 0)]:
        p1, p2 = M(x1) / n1, M(x2) / n2
        pp = M(x1 + x2) / (n1 + n2)
        z = (p1 - p2) / mp.sqrt(pp * (1 - pp) * (M(1) / n1 + M(1) / n2))
        p, crit = z_decide(z, M(al), c)
        se = mp.sqrt(p1 * (1 - p1) / n1 + p2 * (1 - p2) / n2)
        b1, b2 = bounds(p1 - p2, crit, se, c)
        rows.append(line("zprop2", [x1, x2, n1, n2, al, c], r12(int(M(al) <= p)), r12(z),
                         r12(p1 - p2), r12(p), r12(crit), r12(b1), r12(b2), "1"))
    rows.append("# T test one mean: xbar s n mu0 alpha alt -> accept t xbar P df crit b1 b2 1")
    for xb, s, n, mu0, al, c in [("5.4", "0.9", 12, 5, "0.05", 1), ("5.4", "0.9", 12, 5, "0.05", 2),
                                 ("4.1", 2, 5, 5, "0.1", 0)]:
        se = M(s) / mp.sqrt(n)
        t = (M(xb) - M(mu0)) / se
        p, crit = t_decide(n - 1, t, M(al), c)
        b1, b2 = bounds(M(mu0), crit, se, c)
        rows.append(line("ttest1", [xb, s, n, mu0, al, c], r12(int(M(al) <= p)), r12(t), r12(M(xb)),
                         r12(p), r12(n - 1), r12(crit), r12(b1), r12(b2), "1"))
    rows.append("# T test two means: x1 x2 s1 s2 n1 n2 alpha pooled alt")
    for x1, x2, s1, s2, n1, n2, al, pooled, c in [
            ("20.1", "18.7", "3.2", "2.1", 15, 12, "0.05", 1, 2),
            ("20.1", "18.7", "3.2", "2.1", 15, 12, "0.05", 0, 2),
            ("20.1", "18.7", "3.2", "2.1", 15, 12, "0.05", 0, 1)]:
        if pooled:
            sp = mp.sqrt(((n1 - 1) * M(s1) ** 2 + (n2 - 1) * M(s2) ** 2) / (n1 + n2 - 2))
            se = sp * mp.sqrt(M(1) / n1 + M(1) / n2)
            df = M(n1 + n2 - 2)
        else:
            a, b = M(s1) ** 2 / n1, M(s2) ** 2 / n2
            se = mp.sqrt(a + b)
            df = (a + b) ** 2 / (a * a / (n1 - 1) + b * b / (n2 - 1))
        t = (M(x1) - M(x2)) / se
        p, crit = t_decide(df, t, M(al), c)
        b1, b2 = bounds(M(x1) - M(x2), crit, se, c)
        rows.append(line("ttest2", [x1, x2, s1, s2, n1, n2, al, pooled, c], r12(int(M(al) <= p)),
                         r12(t), r12(M(x1) - M(x2)), r12(p), r12(df), r12(crit), r12(b1), r12(b2), "1"))
    rows.append("# Z intervals: op args C -> crit lower upper [centre] SE")
    for xb, n, s, C in [("5.2", 30, "0.6", "0.95"), (100, 4, 10, "0.9")]:
        se = M(s) / mp.sqrt(n)
        crit = zcrit((1 - M(C)) / 2)
        rows.append(line("zint1", [xb, n, s, C], r12(crit), r12(M(xb) + crit * se),
                         r12(M(xb) - crit * se), r12(se)))
    x1, x2, n1, n2, s1, s2, C = "10.5", "9.8", 40, 35, 2, "2.5", "0.95"
    se = mp.sqrt(M(s1) ** 2 / n1 + M(s2) ** 2 / n2)
    crit = zcrit((1 - M(C)) / 2)
    d = M(x1) - M(x2)
    rows.append(line("zint2", [x1, x2, n1, n2, s1, s2, C], r12(crit), r12(d + crit * se),
                     r12(d - crit * se), r12(d), r12(se)))
    x, n, C = 55, 100, "0.95"
    ph = M(x) / n
    se = mp.sqrt(ph * (1 - ph) / n)
    crit = zcrit((1 - M(C)) / 2)
    rows.append(line("zpropint1", [x, n, C], r12(crit), r12(ph + crit * se), r12(ph - crit * se),
                     r12(ph), r12(se)))
    x1, x2, n1, n2, C = 45, 30, 100, 90, "0.99"
    p1, p2 = M(x1) / n1, M(x2) / n2
    se = mp.sqrt(p1 * (1 - p1) / n1 + p2 * (1 - p2) / n2)
    crit = zcrit((1 - M(C)) / 2)
    rows.append(line("zpropint2", [x1, x2, n1, n2, C], r12(crit), r12(p1 - p2 + crit * se),
                     r12(p1 - p2 - crit * se), r12(p1 - p2), r12(se)))
    rows.append("# T intervals: op args C -> df crit lower upper [centre] 1")
    xb, s, n, C = "5.4", "0.9", 12, "0.95"
    se = M(s) / mp.sqrt(n)
    crit = tinv(n - 1, (1 - M(C)) / 2)
    rows.append(line("tint1", [xb, s, n, C], r12(n - 1), r12(crit), r12(M(xb) + crit * se),
                     r12(M(xb) - crit * se), "1"))
    for pooled in (1, 0):
        x1, x2, s1, s2, n1, n2, C = "20.1", "18.7", "3.2", "2.1", 15, 12, "0.9"
        if pooled:
            sp = mp.sqrt(((n1 - 1) * M(s1) ** 2 + (n2 - 1) * M(s2) ** 2) / (n1 + n2 - 2))
            se = sp * mp.sqrt(M(1) / n1 + M(1) / n2)
            df = M(n1 + n2 - 2)
        else:
            a, b = M(s1) ** 2 / n1, M(s2) ** 2 / n2
            se = mp.sqrt(a + b)
            df = (a + b) ** 2 / (a * a / (n1 - 1) + b * b / (n2 - 1))
        crit = tinv(df, (1 - M(C)) / 2)
        d = M(x1) - M(x2)
        rows.append(line("tint2", [x1, x2, s1, s2, n1, n2, C, pooled], r12(df), r12(crit),
                         r12(d + crit * se), r12(d - crit * se), r12(d), "1"))
    return rows


# ------------------------------------------------------------------ TVM part
def periodic_rate(iyr, pyr, cyr):
    iyr = mp.mpf(iyr)
    if pyr == cyr:
        return iyr / 100 / pyr
    return (1 + iyr / (100 * cyr)) ** (mp.mpf(cyr) / pyr) - 1


def tvm_residual(n, i, pv, pmt, fv, s):
    if i == 0:
        return pv + pmt * n + fv
    v = (1 + i) ** (-n)
    return pv + pmt * (1 + i * s) * (1 - v) / i + fv * v


def tvm_fv(n, i, pv, pmt, s):
    if i == 0:
        return -(pv + pmt * n)
    u = (1 + i) ** n
    return -(pmt * (1 + i * s) * (u - 1) / i + pv * u)


def tvm_part():
    M = mp.mpf
    rows = ["# op N I%YR PV PMT FV P/YR C/YR S -> the solved quantity (X marks it)",
            "# Each group is one consistent set: FV from the others, then each",
            "# other quantity solved back from the rounded FV."]
    cases = [(360, 6, 100000, "-599.55", 12, 12, 0),
             (360, 6, 100000, "-596.56", 12, 12, 1),
             (120, "4.5", -5000, -200, 12, 12, 1),
             (60, "7.5", -25000, 300, 12, 12, 0),
             (10, 5, -1000, -100, 1, 1, 0),
             (48, 0, 12000, -200, 12, 12, 0),
             (120, 4, -500, -50, 12, 4, 0),
             (30, "3.25", 0, -1500, 2, 1, 1)]
    for n, iyr, pv, pmt, pyr, cyr, s in cases:
        i = periodic_rate(iyr, pyr, cyr)
        n_, pv_, pmt_ = M(n), M(pv), M(pmt)
        fv = r12(tvm_fv(n_, i, pv_, pmt_, s))
        fv_ = M(fv)
        # A quantity far below the cash flows it balances is the difference
        # of nearly equal terms; 15 working digits cannot give 12 of it.
        scale = max(abs(pv_), abs(fv_), abs(pmt_) * n_) * M("1E-3")
        if abs(fv_) > scale:
            rows.append(line("tvm-fv", [n, iyr, pv, pmt, "X", pyr, cyr, s], fv))
        if i == 0:
            pv2 = -(pmt_ * n_ + fv_)
            pmt2 = -(pv_ + fv_) / n_
            n2 = -(pv_ + fv_) / pmt_
        else:
            v = (1 + i) ** (-n_)
            pv2 = -(pmt_ * (1 + i * s) * (1 - v) / i + fv_ * v)
            pmt2 = -(pv_ + fv_ * v) / ((1 + i * s) * (1 - v) / i)
            n2 = mp.findroot(lambda k: tvm_residual(k, i, pv_, pmt_, fv_, s), n_)
        if abs(pv2) > scale:
            rows.append(line("tvm-pv", [n, iyr, "X", pmt, fv, pyr, cyr, s], r12(pv2)))
        rows.append(line("tvm-pmt", [n, iyr, pv, "X", fv, pyr, cyr, s], r12(pmt2)))
        rows.append(line("tvm-n", ["X", iyr, pv, pmt, fv, pyr, cyr, s], r12(n2)))
        if i != 0:
            ip = mp.findroot(lambda j: tvm_residual(n_, j, pv_, pmt_, fv_, s), i)
            if pyr == cyr:
                iy = 100 * ip * pyr
            else:
                iy = 100 * cyr * ((1 + ip) ** (M(pyr) / cyr) - 1)
            rows.append(line("tvm-iyr", [n, "X", pv, pmt, fv, pyr, cyr, s], r12(iy)))
    rows.append("# a 30-year loan paid off to 0: the payment, and back")
    i = periodic_rate(6, 12, 12)
    v = (1 + i) ** -360
    pmt = -(M(100000)) / ((1 - v) / i)
    rows.append(line("tvm-pmt", [360, 6, 100000, "X", 0, 12, 12, 0], r12(pmt)))
    rows.append(line("tvm-pv", [360, 6, "X", r12(pmt), 0, 12, 12, 0],
                     r12(-M(r12(pmt)) * (1 - v) / i)))
    rows.append("# rate by the closed form: PMT = 0 or N = 1")
    for n, pv, fv in [(10, -1000, 2000), (1, -100, 105), (7, 500, -800)]:
        ip = (-M(fv) / M(pv)) ** (M(1) / n) - 1
        rows.append(line("tvm-iyr", [n, "X", pv, 0, fv, 1, 1, 0], r12(100 * ip)))
    rows.append("# amortization: op first count N I%YR PV PMT P/YR C/YR S places")
    rows.append("#   -> principal interest balance last")
    for first, count, n, iyr, pv, pyr, s, places in [(1, 12, 600, 6, 200000, 12, 0, 2),
                                                     (13, 12, 600, 6, 200000, 12, 0, 2),
                                                     (1, 12, 360, 6, 100000, 12, 1, 2),
                                                     (470, 21, 600, 6, 200000, 12, 0, 2),
                                                     (1, 12, 600, 6, 200000, 12, 0, 11)]:
        i = periodic_rate(iyr, pyr, pyr)
        v = (1 + i) ** (-n)
        pmt = M(r12(-(M(pv)) / ((1 + i * s) * (1 - v) / i)))
        last = min(first + count - 1, n)

        def closed_balance(k):
            if k < 1:
                return -M(pv)
            if s == 1:
                pv1 = M(pv) + pmt
                u = (1 + i) ** (k - 1)
                return -(pmt * (u - 1) / i + pv1 * u) if k > 1 else -(M(pv) + pmt)
            u = (1 + i) ** k
            return -(pmt * (u - 1) / i + M(pv) * u)

        if last > 480 or places > 10:
            before = -closed_balance(first - 1)
            after = -closed_balance(last)
            pay = pmt
        else:
            q = decimal.Decimal(1).scaleb(-places)
            pay = M(str(decimal.Decimal(str(pmt)).quantize(q, rounding=decimal.ROUND_HALF_UP)))

            def rnd(x):
                return M(str(decimal.Decimal(mp.nstr(x, 30)).quantize(q, rounding=decimal.ROUND_HALF_UP)))
            bal = M(pv)
            before = None
            for k in range(1, last + 1):
                if k == first:
                    before = bal
                if not (k == 1 and s == 1):
                    bal = rnd(bal * (1 + i))
                bal = rnd(bal + pay)
            after = bal
        principal = after - before
        interest = pay * (last - first + 1) - principal
        rows.append(line("amort", [first, count, n, iyr, pv, r12(pmt), pyr, pyr, s, places],
                         r12(principal), r12(interest), r12(after), str(last)))
    return rows


def main():
    parts = {
        "prob_gamma.txt": gamma_part,
        "prob_distributions.txt": distribution_part,
        "prob_inference.txt": inference_part,
        "prob_tvm.txt": tvm_part,
    }
    for name, make in parts.items():
        rows = make()
        with open(os.path.join(OUT_DIR, name), "w") as f:
            f.write("# Generated by tools/gen_probability_fixtures.py; do not edit.\n")
            f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
