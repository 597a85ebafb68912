#!/usr/bin/env python3
"""Writes language/tests/data/eval_reference.txt: calculator expressions with their reference
values, for the operators and elementary functions evaluated through the parser and evaluator.

The four operations and integer powers come from Python's decimal module (12 digits, round half
even); the transcendental functions from mpmath at 40 digits, rounded half even to 12. Operands
are random 12-digit values over a spread of exponents, drawn with a fixed seed, kept where the
exact result lies inside the calculator's range and the function's real domain.

Line format: `mode|expression|result` where mode is the angle mode (0 radians, 1 degrees,
2 grads) and result is `[-]d.dddddddddddE<exp>` or `0`. Run from anywhere:
python3 tools/gen_eval_fixtures.py
"""
import decimal
import os
import random
from decimal import Decimal

import mpmath

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "language", "tests", "data",
                   "eval_reference.txt")
CTX = decimal.Context(prec=12, rounding=decimal.ROUND_HALF_EVEN, Emax=499, Emin=-499, traps=[])
mpmath.mp.dps = 40
RNG = random.Random(20261217)


def operand(lo, hi):
    digits = "".join(RNG.choice("0123456789") for _ in range(11))
    value = Decimal(RNG.choice("123456789") + "." + digits).scaleb(RNG.randint(lo, hi))
    return -value if RNG.random() < 0.5 else value


def text(value):
    """The operand as calculator text (negatives in parentheses, read as a negation)."""
    s = "{:E}".format(value).replace("E+", "E")
    return "(" + s + ")" if value < 0 else s


def result_text(value):
    if value == 0:
        return "0"
    return "{:.11E}".format(value).replace("E+", "E")


def rounded(x):
    """An mpmath value rounded half even to 12 significant digits."""
    return CTX.plus(Decimal(mpmath.nstr(x, 30, strip_zeros=False)))


def in_range(value):
    return value == 0 or Decimal("1E-499") <= abs(value) <= Decimal("9.99999999999E499")


def arithmetic(lines):
    ops = {"+": CTX.add, "-": CTX.subtract, "*": CTX.multiply, "/": CTX.divide}
    for op, fn in ops.items():
        for _ in range(150):
            a, b = operand(-60, 60), operand(-60, 60)
            if op in "+-" and RNG.random() < 0.5:
                b = operand(a.adjusted() - 13, a.adjusted() + 1)
            ctx_flags = CTX.copy()
            r = ctx_flags.__getattribute__(fn.__name__)(a, b)
            if not in_range(r) or ctx_flags.flags[decimal.Overflow] or ctx_flags.flags[decimal.Subnormal]:
                continue
            lines.append("0|%s%s%s|%s" % (text(a), op, text(b), result_text(r)))


FUNCTIONS = [
    # name, mpmath function of x (angles in radians), operand range, domain test, angular
    ("SIN", mpmath.sin, (-3, 1), None, "in"),
    ("COS", mpmath.cos, (-3, 1), None, "in"),
    ("TAN", mpmath.tan, (-3, 1), None, "in"),
    ("ASIN", mpmath.asin, (-4, -1), lambda x: abs(x) <= 1, "out"),
    ("ACOS", mpmath.acos, (-4, -1), lambda x: abs(x) <= 1, "out"),
    ("ATAN", mpmath.atan, (-3, 3), None, "out"),
    ("SINH", mpmath.sinh, (-3, 1), None, None),
    ("COSH", mpmath.cosh, (-3, 1), None, None),
    ("TANH", mpmath.tanh, (-3, 0), None, None),
    ("ASINH", mpmath.asinh, (-3, 3), None, None),
    ("ACOSH", mpmath.acosh, (0, 3), lambda x: x >= 1, None),
    ("ATANH", mpmath.atanh, (-4, -1), lambda x: abs(x) < 1, None),
    ("LN", mpmath.ln, (-20, 20), lambda x: x > 0, None),
    ("LOG", mpmath.log10, (-20, 20), lambda x: x > 0, None),
    ("EXP", mpmath.exp, (-3, 2), None, None),
    ("ALOG", lambda x: mpmath.power(10, x), (-3, 2), None, None),
    ("\u221a", mpmath.sqrt, (-30, 30), lambda x: x >= 0, None),
]
TURN = {0: mpmath.mpf(1), 1: mpmath.pi / 180, 2: mpmath.pi / 200}


def functions(lines):
    for name, fn, (lo, hi), domain, angular in FUNCTIONS:
        for mode in ([0, 1, 2] if angular else [0]):
            count = 0
            while count < 40:
                x = operand(lo, hi)
                if angular == "in" and mode:
                    x = CTX.multiply(x, Decimal(100))
                if domain and not domain(x):
                    continue
                arg = mpmath.mpf(str(x))
                value = fn(arg * TURN[mode]) if angular == "in" else fn(arg)
                if angular == "out":
                    value = value / TURN[mode]
                r = rounded(value)
                if not in_range(r):
                    continue
                call = name + text(x) if name == "\u221a" else "%s(%s)" % (name, text(x))
                lines.append("%d|%s|%s" % (mode, call, result_text(r)))
                count += 1


def powers(lines):
    count = 0
    while count < 80:
        a = abs(operand(-5, 5))
        b = operand(-1, 1)
        value = mpmath.power(mpmath.mpf(str(a)), mpmath.mpf(str(b)))
        r = rounded(value)
        if not in_range(r):
            continue
        lines.append("0|%s^%s|%s" % (text(a), text(b), result_text(r)))
        count += 1


def main():
    lines = []
    arithmetic(lines)
    functions(lines)
    powers(lines)
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("# generated by tools/gen_eval_fixtures.py\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
