#!/usr/bin/python3
"""Reference terms of recursive sequences for the Sequence app's tests.

Each case is a general term in the calculator's syntax (U1 of N), its initial terms and the
same recurrence in Python, computed with exact fractions (no rounding at all), so that the
expected values come from outside the calculator. Writes
apps/sequence/tests/data/seq_reference.txt: one case per line,
"general|U(1)|U(2)|N|expected", an empty field for a missing initial term.
"""
from fractions import Fraction as F
import os

CASES = [
    # general term, U(1), U(2), Python step (previous terms u[n-1], u[n-2] and n), indexes
    ("U1(N-1)+U1(N-2)", 1, 1, lambda u, n: u[n - 1] + u[n - 2], [3, 10, 30, 50]),
    ("2*U1(N-1)+3", 1, None, lambda u, n: 2 * u[n - 1] + 3, [2, 10, 20]),
    ("U1(N-1)/2+1", 5, None, lambda u, n: u[n - 1] / 2 + 1, [2, 5, 40]),
    ("N*U1(N-1)", 1, None, lambda u, n: n * u[n - 1], [5, 10, 15]),
    ("3*U1(N-1)-U1(N-2)", 0, 1, lambda u, n: 3 * u[n - 1] - u[n - 2], [3, 12, 25]),
    ("U1(N-1)+N^2", 1, None, lambda u, n: u[n - 1] + n * n, [2, 100, 500]),
    ("U1(N-2)-U1(N-1)", 2, -1, lambda u, n: u[n - 2] - u[n - 1], [4, 20]),
    ("3.2*U1(N-1)*(1-U1(N-1))", F(1, 2), None,
     lambda u, n: F(16, 5) * u[n - 1] * (1 - u[n - 1]), [2, 5, 12]),
    ("N^2-3*N", None, None, None, [1, 7, 1000]),
    ("1/N", None, None, None, [3, 8]),
]


def closed(general, n):
    if general == "N^2-3*N":
        return F(n * n - 3 * n)
    if general == "1/N":
        return F(1, n)
    raise ValueError(general)


def terms(general, u1, u2, step, last):
    u = {}
    for n in range(1, last + 1):
        if n == 1 and u1 is not None:
            u[n] = F(u1)
        elif n == 2 and u2 is not None:
            u[n] = F(u2)
        elif step is None:
            u[n] = closed(general, n)
        else:
            u[n] = step(u, n)
    return u


def field(x):
    """An initial term as the calculator reads it: an integer or a finite decimal."""
    if x is None:
        return ""
    x = F(x)
    return str(x.numerator) if x.denominator == 1 else repr(float(x))


def main():
    lines = []
    for general, u1, u2, step, indexes in CASES:
        u = terms(general, u1, u2, step, max(indexes))
        for n in indexes:
            value = u[n]
            # Fractions with long denominators are written as 16 significant digits.
            shown = str(value.numerator) if value.denominator == 1 else "%.16g" % float(value)
            lines.append("|".join([general, field(u1),
                                   field(u2), str(n), shown]))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "apps", "sequence",
                       "tests", "data", "seq_reference.txt")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
