#!/usr/bin/python3
"""Reference roots for the Solve app's tests, from mpmath's findroot at 30 digits.

Each case is an equation in X in the calculator's syntax, the same function in mpmath
(left side minus right side) and a guess from which the root is the one nearest the guess.
Writes apps/solve/tests/data/solve_reference.txt: "equation|guess|root" per line, the root
to 15 significant digits.
"""
import os

import mpmath

mpmath.mp.dps = 30

CASES = [
    ("X^2=4", lambda x: x**2 - 4, 1),
    ("X^2=4", lambda x: x**2 - 4, -3),
    ("X^3-2*X-5=0", lambda x: x**3 - 2 * x - 5, 2),
    ("2^X=10", lambda x: mpmath.power(2, x) - 10, 3),
    ("X^5+X=3", lambda x: x**5 + x - 3, 1),
    ("1/X=4", lambda x: 1 / x - 4, 0.3),
    ("X^2-3*X+1=0", lambda x: x**2 - 3 * x + 1, 0),
    ("X^2-3*X+1=0", lambda x: x**2 - 3 * x + 1, 3),
    ("X*(X+1)=6", lambda x: x * (x + 1) - 6, 1),
    ("X^3=X+1", lambda x: x**3 - x - 1, 1),
    ("(X-1.5)^3=0.001", lambda x: (x - mpmath.mpf("1.5"))**3 - mpmath.mpf("0.001"), 1),
]


def main():
    lines = []
    for equation, f, guess in CASES:
        # Newton from the guess (the derivative numerically), as a root finder started there.
        root = mpmath.findroot(f, mpmath.mpf(guess), solver="newton")
        lines.append("%s|%s|%s" % (equation, guess, mpmath.nstr(root, 15)))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "apps", "solve", "tests",
                       "data", "solve_reference.txt")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
