#!/usr/bin/env python3
"""Generate cas/tests/data/definite_integrals.txt: definite integrals with exact bounds and
their values, computed independently with mpmath at 50 digits.

Each line is "INTEGRAND|LOWER|UPPER|VALUE": the integrand in X as the calculator's home
screen reads it, the bounds, and the value printed with 20 significant digits. The table
holds polynomials times exponentials and trigonometric functions and high powers of sine and
cosine: their exact antiderivatives are sums of huge terms that cancel, so that evaluating
them in binary doubles loses every digit.

Usage: tools/gen_cas_integral_fixtures.py cas/tests/data/definite_integrals.txt
"""

import sys

import mpmath

mpmath.mp.dps = 50

# (calculator integrand, mpmath integrand, lower, upper); bounds are exact decimals.
CASES = [
    ("X^20*EXP(X)", lambda x: x**20 * mpmath.exp(x), "0", "1"),
    ("X^25*SIN(X)", lambda x: x**25 * mpmath.sin(x), "0", "1"),
    ("X^25*COS(X)", lambda x: x**25 * mpmath.cos(x), "0", "1"),
    ("X^30*EXP(-X)", lambda x: x**30 * mpmath.exp(-x), "0", "1"),
    ("X^18*EXP(2*X)", lambda x: x**18 * mpmath.exp(2 * x), "0", "0.5"),
    ("X^12*COS(X)^9", lambda x: x**12 * mpmath.cos(x)**9, "0", "2"),
    ("X^15*SIN(3*X)", lambda x: x**15 * mpmath.sin(3 * x), "0", "1"),
    ("X^22*EXP(X)*SIN(X)", lambda x: x**22 * mpmath.exp(x) * mpmath.sin(x), "0", "1"),
    ("SIN(X)^20", lambda x: mpmath.sin(x)**20, "0", "3"),
    ("COS(X)^24", lambda x: mpmath.cos(x)**24, "0", "1.5"),
    ("SIN(X)^15*COS(X)^16", lambda x: mpmath.sin(x)**15 * mpmath.cos(x)**16, "0", "1"),
    ("SIN(X)^31", lambda x: mpmath.sin(x)**31, "0.25", "2.5"),
    ("X^10*EXP(-X)", lambda x: x**10 * mpmath.exp(-x), "1", "4"),
    ("X^2*EXP(X)", lambda x: x**2 * mpmath.exp(x), "0", "1"),
    ("1/X", lambda x: 1 / x, "1", "2"),
    ("X^40", lambda x: x**40, "0", "0.9"),
]


def main():
    lines = []
    for text, f, a, b in CASES:
        value = mpmath.quad(f, [mpmath.mpf(a), mpmath.mpf(b)])
        lines.append("%s|%s|%s|%s" % (text, a, b, mpmath.nstr(value, 20, min_fixed=-3, max_fixed=3)))
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
