#!/usr/bin/env python3
"""Writes decimal/tests/data/pow_integer.txt: x^n for integer n from exact arithmetic
(fractions), rounded once to 12 digits, half even, exponents -499..499.

Cases: random 12-digit bases with exponents -20..20; bases with fewer digits whose power
is an exact tie at the thirteenth digit; results just inside the overflow and underflow
limits; the largest exponents the exact road takes (+-64). Results the calculator cannot
hold (overflow, underflow) are left out: the tests cover those against the general road.

Line format: `pow x n -> result`, numbers `[-]d.dddddddddddE<exp>`.
Run from anywhere: python3 tools/gen_intpow_fixtures.py
"""
import decimal
import os
import random
from decimal import Decimal
from fractions import Fraction

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "decimal", "tests", "data",
                   "pow_integer.txt")
CTX = decimal.Context(prec=12, rounding=decimal.ROUND_HALF_EVEN, Emax=499, Emin=-499, traps=[])


def fmt(d):
    t = d.as_tuple()
    digits = "".join(map(str, t.digits)).lstrip("0")
    digits = (digits + "0" * 12)[:12]
    return "%s%s.%sE%d" % ("-" if t.sign else "", digits[0], digits[1:], d.adjusted())


def power(x, n):
    """x^n correctly rounded to 12 digits, or None outside the calculator's range."""
    f = Fraction(x) ** n
    r = CTX.divide(Decimal(f.numerator), Decimal(f.denominator))
    if r.is_zero() or not -499 <= r.adjusted() <= 499:
        return None
    return r


def base(rng, digits, exp_lo, exp_hi):
    coeff = rng.randint(10 ** (digits - 1), 10 ** digits - 1)
    sign = "-" if rng.random() < 0.3 else ""
    return Decimal("%s%dE%d" % (sign, coeff, rng.randint(exp_lo, exp_hi) - digits + 1))


def main():
    rng = random.Random(20261217)
    cases = []
    # Random 12-digit bases of every size users meet.
    for _ in range(2400):
        x = base(rng, 12, -12, 12)
        n = rng.randint(-20, 20)
        if n != 0:
            cases.append((x, n))
    # Exponents up to the exact road's limit, bases near one.
    for _ in range(300):
        x = base(rng, 12, 0, 0)
        cases.append((x, rng.choice([-1, 1]) * rng.randint(21, 64)))
    # Exact ties: a short base ending in 5 whose power has 13 significant digits.
    ties = 0
    while ties < 400:
        n = rng.randint(2, 6)
        digits = max(2, 13 // n + rng.randint(-1, 1))
        coeff = rng.randint(10 ** (digits - 2), 10 ** (digits - 1) - 1) * 10 + 5
        if len(str(coeff ** n)) != 13:
            continue
        x = Decimal(coeff).scaleb(rng.randint(-5, 5))
        cases.append((x if rng.random() < 0.7 else -x, n))
        ties += 1
    # Near the limits: x^n just below 1E500 and just above 1E-499.
    for _ in range(300):
        n = rng.choice([2, 3, 5, 7, 10, 20, -2, -3, -7, -20])
        target = 499 if rng.random() < 0.5 else -499
        # |x| about 10^(target / n), a little inside the limit.
        e = Fraction(target, n)
        x = CTX.power(Decimal(10), Decimal(e.numerator) / Decimal(e.denominator))
        x = CTX.multiply(x, Decimal(1) - Decimal(rng.randint(1, 10 ** 6)) / Decimal(10 ** 12)
                         * (1 if (target > 0) == (n > 0) else -1))
        cases.append((x, n))
    lines = ["# x^n at 12 digits, half even, from exact fractions; tools/gen_intpow_fixtures.py"]
    kept = 0
    for x, n in cases:
        x = CTX.plus(x)
        r = power(x, n)
        if r is None:
            continue
        lines.append("pow %s %d -> %s" % (fmt(x), n, fmt(r)))
        kept += 1
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote %d cases to %s" % (kept, OUT))


if __name__ == "__main__":
    main()
