#!/usr/bin/env python3
"""Generate language/tests/data/value_commands.txt: cases of the real-number, string and
probability commands with expected values from independent references: Python decimal for
ROUND and TRUNCATE, Python slicing for the string commands (following the commands' rules on
counts out of range) and mpmath for the distributions.

Each line: expression|expected|digits[~units]. The expected value is a decimal number
(compared to `digits` significant digits after rounding both, within `units` units of the
last of them when given), a string in double quotes (compared exactly) or E and an error code.
The distributions carry ~2: the numeric library's kernels are held to two units of the
twelfth digit (their exactness is that library's own tests' concern); these cases check the
commands' argument orders, defaults and final rounding.

Usage: tools/gen_value_command_fixtures.py > language/tests/data/value_commands.txt
"""

import random
from decimal import ROUND_DOWN, ROUND_HALF_UP, Context, Decimal

import mpmath

mpmath.mp.dps = 40
rng = random.Random(20261217)


def num(v, digits=12):
    d = Decimal(mpmath.nstr(mpmath.mpf(v), 25)) if not isinstance(v, Decimal) else v
    if d == 0:
        return "0"
    return "{:.19E}".format(d).replace("+", "")


def calc(d):
    """A decimal as calculator text (negative values through the prefix minus)."""
    s = "{:E}".format(d).replace("+", "")
    return s


# ---- ROUND and TRUNCATE against Python decimal ---------------------------------------------

def rounding_cases(out):
    for _ in range(300):
        mant = rng.randrange(10 ** 11, 10 ** 12)
        exp = rng.randrange(-17, -3)
        x = Decimal(mant).scaleb(exp) * (-1 if rng.random() < 0.3 else 1)
        n = rng.randrange(-12, 13)
        for name, mode in (("ROUND", ROUND_HALF_UP), ("TRUNCATE", ROUND_DOWN)):
            if n >= 0:
                want = x.quantize(Decimal(1).scaleb(-n), rounding=mode)
            else:
                want = Context(prec=-n, rounding=mode).plus(x)
            out.append("%s(%s,%d)|%s|12" % (name, calc(x), n, num(want)))


# ---- Strings against Python slicing --------------------------------------------------------

def text():
    return "".join(rng.choice("abcXYZ") for _ in range(rng.randrange(0, 9)))


def q(s):
    return '"' + s + '"'


def left(s, n):
    return s[:n] if 1 <= n <= len(s) else s


def right(s, n):
    return s[len(s) - n:] if 1 <= n <= len(s) else s


def mid(s, start, count=65536):
    if not s:
        return ""
    if start > len(s) or start <= 0:
        start = len(s)
    if count < 0 or start + count > len(s):
        count = len(s) - start + 1
    return s[start - 1:start - 1 + count]


def rotate(s, n):
    if n == 0 or n >= len(s) or n <= -len(s):
        return s
    cut = n if n > 0 else len(s) + n
    return s[cut:] + s[:cut]


def string_cases(out):
    for _ in range(150):
        s, t = text(), text()[:3]
        n, m = rng.randrange(-10, 11), rng.randrange(-10, 11)
        out.append("left(%s,%d)|%s|0" % (q(s), n, q(left(s, n))))
        out.append("right(%s,%d)|%s|0" % (q(s), n, q(right(s, n))))
        out.append("mid(%s,%d)|%s|0" % (q(s), n, q(mid(s, n))))
        out.append("mid(%s,%d,%d)|%s|0" % (q(s), n, m, q(mid(s, n, m))))
        out.append("rotate(%s,%d)|%s|0" % (q(s), n, q(rotate(s, n))))
        out.append("inString(%s,%s)|%d|12" % (q(s), q(t), s.find(t) + 1))


# ---- Distributions against mpmath ---------------------------------------------------------

def chi2_cdf(k, x):
    return mpmath.gammainc(mpmath.mpf(k) / 2, 0, mpmath.mpf(x) / 2, regularized=True)


def chi2_pdf(k, x):
    k, x = mpmath.mpf(k), mpmath.mpf(x)
    return x ** (k / 2 - 1) * mpmath.exp(-x / 2) / (2 ** (k / 2) * mpmath.gamma(k / 2))


def f_cdf(a, b, x):
    a, b, x = mpmath.mpf(a), mpmath.mpf(b), mpmath.mpf(x)
    return mpmath.betainc(a / 2, b / 2, 0, a * x / (a * x + b), regularized=True)


def f_pdf(a, b, x):
    a, b, x = mpmath.mpf(a), mpmath.mpf(b), mpmath.mpf(x)
    return (mpmath.sqrt((a * x) ** a * b ** b / (a * x + b) ** (a + b))
            / (x * mpmath.beta(a / 2, b / 2)))


def t_pdf(v, t):
    v, t = mpmath.mpf(v), mpmath.mpf(t)
    return (mpmath.gamma((v + 1) / 2) / (mpmath.sqrt(v * mpmath.pi) * mpmath.gamma(v / 2))
            * (1 + t * t / v) ** (-(v + 1) / 2))


def t_cdf(v, t):
    v, t = mpmath.mpf(v), mpmath.mpf(t)
    tail = mpmath.betainc(v / 2, mpmath.mpf(1) / 2, 0, v / (v + t * t), regularized=True) / 2
    return 1 - tail if t > 0 else tail


def normal_pdf(m, s, x):
    m, s, x = mpmath.mpf(m), mpmath.mpf(s), mpmath.mpf(x)
    return mpmath.exp(-(x - m) ** 2 / (2 * s * s)) / (s * mpmath.sqrt(2 * mpmath.pi))


def inverse(cdf, p, x0):
    return mpmath.findroot(lambda x: cdf(x) - p, x0)


def binomial_pdf(n, k, p):
    return mpmath.binomial(n, k) * mpmath.mpf(p) ** k * (1 - mpmath.mpf(p)) ** (n - k)


def poisson_pdf(mu, k):
    mu = mpmath.mpf(mu)
    return mpmath.exp(-mu) * mu ** k / mpmath.factorial(k)


def distribution_cases(out):
    def add(expr, value):
        out.append("%s|%s|12~2" % (expr, num(value)))

    for x in ("0", "0.5", "1.5", "-2.3"):
        add("normald(%s)" % x, normal_pdf(0, 1, x))
        add("normald_cdf(%s)" % x, mpmath.ncdf(mpmath.mpf(x)))
    for m, s, x in (("1", "2", "0.3"), ("-3", "0.5", "-2.2"), ("10", "3", "17")):
        add("normald(%s,%s,%s)" % (m, s, x), normal_pdf(m, s, x))
        add("normald_cdf(%s,%s,%s)" % (m, s, x), mpmath.ncdf(mpmath.mpf(x), mpmath.mpf(m), mpmath.mpf(s)))
        add("UTPN(%s,%s,%s)" % (m, s, x), 1 - mpmath.ncdf(mpmath.mpf(x), mpmath.mpf(m), mpmath.sqrt(mpmath.mpf(s))))
    for p in ("0.1", "0.5", "0.975"):
        add("normald_icdf(%s)" % p, mpmath.sqrt(2) * mpmath.erfinv(2 * mpmath.mpf(p) - 1))
        add("normald_icdf(2,3,%s)" % p, 2 + 3 * mpmath.sqrt(2) * mpmath.erfinv(2 * mpmath.mpf(p) - 1))
    for n, k, p in ((10, 3, "0.5"), (20, 7, "0.3"), (5, 5, "0.9")):
        add("binomial(%d,%d,%s)" % (n, k, p), binomial_pdf(n, k, p))
        add("binomial_cdf(%d,%s,%d)" % (n, p, k), sum(binomial_pdf(n, j, p) for j in range(k + 1)))
    for k, x in ((1, "0.5"), (3, "2"), (10, "12.5")):
        add("chisquare(%d,%s)" % (k, x), chi2_pdf(k, x))
        add("chisquare_cdf(%d,%s)" % (k, x), chi2_cdf(k, x))
        add("UTPC(%d,%s)" % (k, x), 1 - chi2_cdf(k, x))
    for k, p in ((1, "0.5"), (3, "0.9"), (10, "0.05")):
        add("chisquare_icdf(%d,%s)" % (k, p), inverse(lambda x: chi2_cdf(k, x), mpmath.mpf(p), k))
    for a, b, x in ((3, 4, "2"), (1, 10, "0.5"), (5, 2, "7")):
        add("fisher(%d,%d,%s)" % (a, b, x), f_pdf(a, b, x))
        add("fisher_cdf(%d,%d,%s)" % (a, b, x), f_cdf(a, b, x))
        add("UTPF(%d,%d,%s)" % (a, b, x), 1 - f_cdf(a, b, x))
    for a, b, p in ((3, 4, "0.5"), (5, 10, "0.95")):
        add("fisher_icdf(%d,%d,%s)" % (a, b, p), inverse(lambda x: f_cdf(a, b, x), mpmath.mpf(p), 1))
    for mu, k in (("2", 3), ("0.5", 0), ("7.5", 10)):
        add("poisson(%s,%d)" % (mu, k), poisson_pdf(mu, k))
        add("poisson_cdf(%s,%d)" % (mu, k), sum(poisson_pdf(mu, j) for j in range(k + 1)))
    for v, t in ((1, "0.5"), (5, "2"), (12, "-1.3")):
        add("student(%d,%s)" % (v, t), t_pdf(v, t))
        add("student_cdf(%d,%s)" % (v, t), t_cdf(v, t))
        add("UTPT(%d,%s)" % (v, t), 1 - t_cdf(v, abs(mpmath.mpf(t))))
    for v, p in ((3, "0.9"), (10, "0.25")):
        add("student_icdf(%d,%s)" % (v, p), inverse(lambda x: t_cdf(v, x), mpmath.mpf(p), 0.5))
    for n, k in ((10, 3), (52, 5), (30, 0), (7, 7)):
        add("COMB(%d,%d)" % (n, k), mpmath.binomial(n, k))
        add("PERM(%d,%d)" % (n, k), mpmath.factorial(n) / mpmath.factorial(n - k))


def chi2_upper(k, x):
    return mpmath.gammainc(mpmath.mpf(k) / 2, mpmath.mpf(x) / 2, mpmath.inf, regularized=True)


def f_upper(a, b, x):
    a, b, x = mpmath.mpf(a), mpmath.mpf(b), mpmath.mpf(x)
    return mpmath.betainc(b / 2, a / 2, 0, b / (b + a * x), regularized=True)


def upper_tail_cases(out):
    # Far upper tails, where 1 - P(X <= x) would keep only the digits that the distribution
    # function has beyond 1 (UTPC(40,126.39) came out as 6.8232E-11): the commands must give
    # them to twelve significant digits, held to the kernels' two units like the cases above.
    def add(expr, value):
        out.append("%s|%s|12~2" % (expr, num(value)))

    for k, x in ((40, "126.39"), (1, "50"), (2, "100"), (5, "60.5"), (10, "12.5"),
                 (3, "0.01"), (100, "300"), (7, "2000")):
        add("UTPC(%d,%s)" % (k, x), chi2_upper(k, x))
    for a, b, x in ((3, 4, "1000"), (10, 20, "50"), (1, 1, "1E8"), (5, 2, "7"),
                    (2, 30, "40"), (12, 12, "0.01"), (4, 9, "250.5")):
        add("UTPF(%d,%d,%s)" % (a, b, x), f_upper(a, b, x))


def main():
    out = []
    rounding_cases(out)
    string_cases(out)
    distribution_cases(out)
    upper_tail_cases(out)
    print("# expression|expected|digits (tools/gen_value_command_fixtures.py)")
    for line in out:
        print(line)


if __name__ == "__main__":
    main()
