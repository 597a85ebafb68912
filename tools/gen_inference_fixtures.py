#!/usr/bin/python3
"""Expected results of the Inference app's twelve tests and intervals, from mpmath at 30 digits.

Each case line: method (test/interval), type 0-5, alternative 0-2, pooled 0/1, then the input
cells as cell=value, then "->" and the result cells as cell=value. Cells are those of the app's
data block: 0 Mean1, 1 Mean2, 2 n1, 3 n2, 4 sigma1, 5 sigma2, 6 s1, 7 s2, 8 x1, 9 x2, 10 pi0,
11 mu0, 12 C, 13 alpha; results 14 TestScore, 15 TestValue, 16 Prob, 17 CritScore,
18 CritVal1, 19 CritVal2, 20 the scale, 21 DF, 22 Result (1: not rejected).

The statistics are the textbook ones (normal and Student t tails and quantiles; pooled and
Welch T with the Welch degrees of freedom not rounded; pooled proportion for the two-proportion
test, unpooled standard error for its bounds and for the intervals).

Run: /usr/bin/python3 tools/gen_inference_fixtures.py > apps/inference/tests/data/inference_cases.txt
"""
from mpmath import mp, mpf, sqrt, erfinv, ncdf, betainc, findroot

mp.dps = 30


def phi(z):
    return ncdf(z)


def phi_inv(p):
    return sqrt(2) * erfinv(2 * p - 1)


def t_cdf(df, t):
    x = df / (df + t * t)
    tail = betainc(df / 2, mpf("0.5"), 0, x, regularized=True) / 2
    return 1 - tail if t > 0 else tail


def t_inv(df, p):
    guess = phi_inv(p)
    return findroot(lambda t: t_cdf(df, t) - p, guess)


def z_decide(z, alpha, alt):
    if alt == 0:
        p, crit = phi(z), phi_inv(alpha)
    elif alt == 1:
        p, crit = 1 - phi(z), phi_inv(1 - alpha)
    else:
        p, crit = 2 * (1 - phi(abs(z))), phi_inv(alpha / 2)
    return p, crit


def t_decide(df, t, alpha, alt):
    if alt == 0:
        p, crit = t_cdf(df, t), t_inv(df, alpha)
    elif alt == 1:
        p, crit = t_cdf(df, -t), t_inv(df, 1 - alpha)
    else:
        p, crit = 2 * t_cdf(df, -abs(t)), t_inv(df, alpha / 2)
    return p, crit


def bounds(base, crit, se, alt):
    b1 = base + crit * se
    return b1, (base - crit * se if alt == 2 else b1)


def welch(s1, s2, n1, n2):
    a, b = s1 * s1 / n1, s2 * s2 / n2
    return sqrt(a + b), (a + b) ** 2 / (a * a / (n1 - 1) + b * b / (n2 - 1))


def pooled_se(s1, s2, n1, n2):
    sp = sqrt(((n1 - 1) * s1 * s1 + (n2 - 1) * s2 * s2) / (n1 + n2 - 2))
    return sp * sqrt(1 / n1 + 1 / n2), n1 + n2 - 2


def test_case(t, alt, pooled, c):
    m1, m2, n1, n2 = c.get(0), c.get(1), c.get(2), c.get(3)
    alpha = c[13]
    out = {}
    if t == 0:
        se = c[4] / sqrt(n1)
        z = (m1 - c[11]) / se
        p, crit = z_decide(z, alpha, alt)
        b1, b2 = bounds(c[11], crit, se, alt)
        out = {14: z, 15: m1, 16: p, 17: crit, 18: b1, 19: b2, 20: se}
    elif t == 1:
        se = sqrt(c[4] ** 2 / n1 + c[5] ** 2 / n2)
        z = (m1 - m2) / se
        p, crit = z_decide(z, alpha, alt)
        b1, b2 = bounds(m1 - m2, crit, se, alt)
        out = {14: z, 15: m1 - m2, 16: p, 17: crit, 18: b1, 19: b2, 20: 1}
    elif t == 2:
        ph = c[8] / n1
        se = sqrt(c[10] * (1 - c[10]) / n1)
        z = (ph - c[10]) / se
        p, crit = z_decide(z, alpha, alt)
        b1, b2 = bounds(c[10], crit, sqrt(ph * (1 - ph) / n1), alt)
        out = {14: z, 15: ph, 16: p, 17: crit, 18: b1, 19: b2, 20: se}
    elif t == 3:
        p1, p2 = c[8] / n1, c[9] / n2
        pp = (c[8] + c[9]) / (n1 + n2)
        z = (p1 - p2) / sqrt(pp * (1 - pp) * (1 / n1 + 1 / n2))
        p, crit = z_decide(z, alpha, alt)
        se = sqrt(p1 * (1 - p1) / n1 + p2 * (1 - p2) / n2)
        b1, b2 = bounds(p1 - p2, crit, se, alt)
        out = {14: z, 15: p1 - p2, 16: p, 17: crit, 18: b1, 19: b2, 20: 1}
    elif t == 4:
        se, df = c[6] / sqrt(n1), n1 - 1
        tt = (m1 - c[11]) / se
        p, crit = t_decide(df, tt, alpha, alt)
        b1, b2 = bounds(c[11], crit, se, alt)
        out = {14: tt, 15: m1, 16: p, 21: df, 17: crit, 18: b1, 19: b2, 20: 1}
    else:
        se, df = pooled_se(c[6], c[7], n1, n2) if pooled else welch(c[6], c[7], n1, n2)
        tt = (m1 - m2) / se
        p, crit = t_decide(df, tt, alpha, alt)
        b1, b2 = bounds(m1 - m2, crit, se, alt)
        out = {14: tt, 15: m1 - m2, 16: p, 21: df, 17: crit, 18: b1, 19: b2, 20: 1}
    out[22] = 1 if alpha <= out[16] else 0
    return out


def interval_case(t, pooled, c):
    m1, m2, n1, n2, level = c.get(0), c.get(1), c.get(2), c.get(3), c[12]
    q = (1 - level) / 2
    if t == 0:
        se, centre, crit = c[4] / sqrt(n1), m1, phi_inv(q)
        return {17: crit, 18: centre + crit * se, 19: centre - crit * se, 20: se}
    if t == 1:
        se, centre, crit = sqrt(c[4] ** 2 / n1 + c[5] ** 2 / n2), m1 - m2, phi_inv(q)
        return {17: crit, 18: centre + crit * se, 19: centre - crit * se, 14: centre, 20: se}
    if t == 2:
        ph = c[8] / n1
        se, crit = sqrt(ph * (1 - ph) / n1), phi_inv(q)
        return {17: crit, 18: ph + crit * se, 19: ph - crit * se, 15: ph, 20: se}
    if t == 3:
        p1, p2 = c[8] / n1, c[9] / n2
        se, crit = sqrt(p1 * (1 - p1) / n1 + p2 * (1 - p2) / n2), phi_inv(q)
        centre = p1 - p2
        return {17: crit, 18: centre + crit * se, 19: centre - crit * se, 15: centre, 20: se}
    if t == 4:
        se, df = c[6] / sqrt(n1), n1 - 1
        crit = t_inv(df, q)
        return {21: df, 17: crit, 18: m1 + crit * se, 19: m1 - crit * se, 20: 1}
    se, df = pooled_se(c[6], c[7], n1, n2) if pooled else welch(c[6], c[7], n1, n2)
    crit = t_inv(df, q)
    centre = m1 - m2
    return {21: df, 17: crit, 18: centre + crit * se, 19: centre - crit * se, 14: centre, 20: 1}


DEFAULTS = {0: "0.461368", 1: "0.522851", 2: "50", 3: "50", 4: "0.2887", 5: "0.2887",
            6: "0.2776", 7: "0.2943", 8: "21", 9: "26", 10: "0.5", 11: "0.5", 12: "0.99",
            13: "0.05"}

# (method, type, alternative, pooled, changed inputs, comment)
CASES = [
    ("test", 0, 0, 0, {}, "the default Z-Test: 1 mean, lower tail"),
    ("test", 0, 1, 0, {}, "upper tail"),
    ("test", 0, 2, 0, {}, "two-sided"),
    ("test", 0, 2, 0, {0: "0.7", 13: "0.01"}, "two-sided, far out"),
    ("test", 1, 0, 0, {}, "Z two means"),
    ("test", 1, 2, 0, {4: "0.3", 5: "0.25", 3: "40"}, "Z two means, two-sided"),
    ("test", 2, 1, 0, {8: "31"}, "Z one proportion"),
    ("test", 2, 2, 0, {8: "21", 10: "0.35"}, "Z one proportion, two-sided"),
    ("test", 3, 0, 0, {}, "Z two proportions"),
    ("test", 3, 2, 0, {8: "45", 9: "30", 2: "80", 3: "70"}, "Z two proportions, two-sided"),
    ("test", 4, 0, 0, {}, "T one mean"),
    ("test", 4, 2, 0, {2: "8", 0: "0.61", 6: "0.12"}, "T one mean, small sample"),
    ("test", 4, 1, 0, {2: "3", 0: "0.9", 6: "0.3", 13: "0.1"}, "T one mean, two degrees"),
    ("test", 5, 2, 1, {}, "T two means pooled"),
    ("test", 5, 2, 0, {}, "T two means Welch"),
    ("test", 5, 0, 0, {2: "12", 3: "7", 6: "1.3", 7: "0.4", 0: "5.2", 1: "6.1"},
     "Welch, unequal sizes and spreads"),
    ("test", 5, 0, 1, {2: "12", 3: "7", 6: "1.3", 7: "0.4", 0: "5.2", 1: "6.1"},
     "pooled, unequal sizes and spreads"),
    ("interval", 0, 0, 0, {}, "Z-Int 1 mean"),
    ("interval", 0, 2, 0, {12: "0.95"}, "Z-Int 1 mean at 95%"),
    ("interval", 1, 0, 0, {}, "Z-Int two means"),
    ("interval", 2, 0, 0, {}, "Z-Int one proportion"),
    ("interval", 3, 0, 0, {}, "Z-Int two proportions"),
    ("interval", 4, 0, 0, {}, "T-Int 1 mean"),
    ("interval", 4, 0, 0, {2: "5", 12: "0.9"}, "T-Int 1 mean, four degrees"),
    ("interval", 5, 0, 1, {}, "T-Int two means pooled"),
    ("interval", 5, 0, 0, {2: "12", 3: "7", 6: "1.3", 7: "0.4", 0: "5.2", 1: "6.1"},
     "T-Int two means Welch"),
]


def fmt(v):
    return mp.nstr(mpf(v), 20, min_fixed=-5, max_fixed=20)


print("# Generated by tools/gen_inference_fixtures.py (mpmath, 30 digits); do not edit.")
for method, t, alt, pooled, changes, comment in CASES:
    text = dict(DEFAULTS)
    text.update(changes)
    cells = {k: mpf(v) for k, v in text.items()}
    out = test_case(t, alt, pooled, cells) if method == "test" else interval_case(t, pooled, cells)
    inputs = " ".join(f"{k}={text[k]}" for k in sorted(text))
    results = " ".join(f"{k}={fmt(out[k])}" for k in sorted(out))
    print(f"# {comment}")
    print(f"{method} {t} {alt} {pooled} {inputs} -> {results}")
