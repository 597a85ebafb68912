#!/usr/bin/env python3
"""Writes the Linear Solver's reference systems: random integer augmented systems of 2 to 5
equations with one solution, none or infinitely many, classified and solved by exact
Gaussian elimination over fractions.

Each line: n, the n*(n+1) integer cells row by row, the outcome (one, none, many), and for
one solution the n values as 17-significant-digit decimals.

Usage: tools/gen_linsolver_fixtures.py   (rewrites apps/linsolver/tests/data/systems.txt)
"""
import os
import random
from decimal import Decimal, getcontext
from fractions import Fraction

getcontext().prec = 17
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "apps", "linsolver", "tests", "data", "systems.txt")


def solve(rows, n):
    """(outcome, values): exact elimination of an n x (n+1) system."""
    m = [[Fraction(v) for v in row] for row in rows]
    r = 0
    pivots = []
    for c in range(n):
        p = next((i for i in range(r, n) if m[i][c] != 0), None)
        if p is None:
            continue
        m[r], m[p] = m[p], m[r]
        for i in range(n):
            if i != r and m[i][c] != 0:
                f = m[i][c] / m[r][c]
                m[i] = [a - f * b for a, b in zip(m[i], m[r])]
        pivots.append(c)
        r += 1
    for i in range(r, n):
        if m[i][n] != 0:
            return "none", None
    if r < n:
        return "many", None
    return "one", [m[i][n] / m[i][i] for i in range(n)]


def combine(rng, rows, n):
    """A row that is an integer combination of the given rows."""
    a, b = rng.randint(-3, 3), rng.randint(-3, 3)
    if a == 0 and b == 0:
        a = 1
    i, j = rng.sample(range(len(rows)), 2) if len(rows) > 1 else (0, 0)
    return [a * x + b * y for x, y in zip(rows[i], rows[j])]


def make(rng, n, want):
    while True:
        rows = [[rng.randint(-9, 9) for _ in range(n + 1)] for _ in range(n)]
        if want != "one":
            k = rng.randrange(n)
            others = [r for idx, r in enumerate(rows) if idx != k]
            rows[k] = combine(rng, others, n)
            if want == "none":
                rows[k][n] += rng.choice([-5, -2, -1, 1, 3, 7])
        outcome, values = solve(rows, n)
        if outcome == want:
            return rows, values


def main():
    rng = random.Random(20261217)
    lines = []
    for n in (2, 3, 4, 5):
        for want in ("one", "none", "many"):
            for _ in range(12 if n < 4 else 6):
                rows, values = make(rng, n, want)
                cells = " ".join(str(v) for row in rows for v in row)
                text = f"{n} {cells} {want}"
                if values:
                    text += " " + " ".join(
                        str(Decimal(v.numerator) / Decimal(v.denominator)) for v in values)
                lines.append(text)
    # Hand-picked edge cases: the all-zero 3x3 system, a row 0 0 0 | 5.
    lines.append("3 " + " ".join(["0"] * 12) + " many")
    lines.append("3 1 2 3 4 0 0 0 5 2 1 1 1 none")
    with open(OUT, "w") as f:
        f.write("# n, cells row by row, outcome, values (exact elimination over fractions)\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
