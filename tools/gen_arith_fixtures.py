#!/usr/bin/env python3
"""Writes decimal/tests/data/arith_{add,sub,mul,div,sqrt}.txt: reference results of the rounded
decimal operations, computed by Python's decimal module at 12 digits, round half even, exponents
-499..499; and arith_intparts.txt: ROUND/TRUNCATE to digits (half away from zero), floored
remainders and integer division, from exact arithmetic.

Operands are the operand sets of the General Decimal Arithmetic test files that ship with Python
(re-evaluated at 12 digits), pairs drawn from that pool, uniform random values, and pairs aimed at
rounding ties. Cases whose operands or result the calculator cannot hold as they are (NaN,
infinities, overflow, underflow, subnormal results: the calculator saturates and flushes those)
are left out; the tests cover them with tables.

Line format: `op a b result` (sqrt: `sqrt a result`; `round x n flags result`; `mod a b r`;
`idiv a b quotient remainder`); a number is `0` or `[-]d.dddddddddddE<exp>`. Run from anywhere: python3 tools/gen_arith_fixtures.py
"""
import decimal
import os
import random
import shlex
import sys
from decimal import Decimal

TESTDATA = os.path.join(os.path.dirname(decimal.__file__), "test", "decimaltestdata")
if not os.path.isdir(TESTDATA):
    TESTDATA = os.path.join(os.path.dirname(os.__file__), "test", "decimaltestdata")
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "decimal", "tests", "data")

CTX = decimal.Context(prec=12, rounding=decimal.ROUND_HALF_EVEN, Emax=499, Emin=-499,
                      traps=[])
BAD_FLAGS = (decimal.Overflow, decimal.Underflow, decimal.Subnormal, decimal.Clamped,
             decimal.InvalidOperation, decimal.DivisionByZero)

DECTEST_OPS = {"add": "add", "subtract": "sub", "multiply": "mul", "divide": "div",
               "squareroot": "sqrt"}
DECTEST_FILES = ["add", "subtract", "multiply", "divide", "squareroot", "ddAdd", "ddSubtract",
                 "ddMultiply", "ddDivide", "dqAdd", "dqSubtract", "dqMultiply", "dqDivide",
                 "dqSquareRoot", "rounding", "randoms"]


def clean(value):
    """The 12-digit value the calculator holds for `value`, or None when it cannot hold it."""
    CTX.clear_flags()
    try:
        d = CTX.create_decimal(value)
    except (decimal.InvalidOperation, ValueError):
        return None
    if not d.is_finite() or any(CTX.flags[f] for f in BAD_FLAGS):
        return None
    return d


def fmt(d):
    if d.is_zero():
        return "0"
    t = d.as_tuple()
    digits = "".join(map(str, t.digits)).lstrip("0")
    digits = (digits + "0" * 12)[:12]
    return "%s%s.%sE%d" % ("-" if t.sign else "", digits[0], digits[1:], d.adjusted())


def compute(op, a, b):
    CTX.clear_flags()
    if op == "add":
        r = CTX.add(a, b)
    elif op == "sub":
        r = CTX.subtract(a, b)
    elif op == "mul":
        r = CTX.multiply(a, b)
    elif op == "div":
        if b.is_zero():
            return None
        r = CTX.divide(a, b)
    else:
        if a < 0:
            return None
        r = CTX.sqrt(a)
    if any(CTX.flags[f] for f in BAD_FLAGS):
        return None
    if not r.is_zero() and not -499 <= r.adjusted() <= 499:
        return None
    return r


def dectest_cases():
    """(op, operands) of the test files, and the pool of every operand seen."""
    cases, pool = [], []
    for name in DECTEST_FILES:
        path = os.path.join(TESTDATA, name + ".decTest")
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                line = line.split("--")[0].strip()
                if not line or ":" in line.split()[0] or "->" not in line:
                    continue
                try:
                    words = shlex.split(line.split("->")[0])
                except ValueError:
                    continue
                if len(words) < 3:
                    continue
                operands = [clean(w) for w in words[2:]]
                for o in operands:
                    if o is not None:
                        pool.append(o)
                op = DECTEST_OPS.get(words[1].lower())
                if op and None not in operands and len(operands) == (1 if op == "sqrt" else 2):
                    cases.append((op, operands))
    return cases, pool


def random_value(rng, exp_lo=-30, exp_hi=30):
    digits = rng.randint(1, 12)
    coeff = rng.randint(10 ** (digits - 1), 10 ** digits - 1)
    sign = "-" if rng.random() < 0.5 else ""
    return clean("%s%dE%d" % (sign, coeff, rng.randint(exp_lo, exp_hi) - digits + 1))


def tie_pair(rng):
    """a and b whose exact sum lies at or near a rounding tie of a's last digit."""
    a = random_value(rng, -5, 5)
    shift = rng.randint(12, 16)
    tail = rng.choice(["5", "49999", "50001", "4999999", "5000001", "45", "55", "9995", "4995"])
    sign = rng.choice(["", "-"])
    b = clean("%s%sE%d" % (sign, tail, a.adjusted() - shift - len(tail) + 1))
    return a, b


def main():
    rng = random.Random(20261217)
    cases, pool = dectest_cases()
    pool = sorted(set(pool), key=lambda d: (d.adjusted(), d))
    ops = ["add", "sub", "mul", "div", "sqrt"]
    for op in ops:
        for _ in range(1500):
            a, b = rng.choice(pool), rng.choice(pool)
            cases.append((op, [a] if op == "sqrt" else [a, b]))
        for _ in range(2000):
            a = random_value(rng) if op != "sqrt" else abs(random_value(rng, -400, 400))
            b = random_value(rng)
            cases.append((op, [a] if op == "sqrt" else [a, b]))
    for _ in range(1500):
        a, b = tie_pair(rng)
        cases.append(("add", [a, b]))
        cases.append(("sub", [a, b]))
        # products and quotients near ties: 12-digit a times (1 + small)
        c = clean("1.%s" % ("0" * rng.randint(4, 10) + str(rng.choice([5, 25, 49, 51, 125]))))
        cases.append(("mul", [a, c]))
        cases.append(("div", [a, c]))
    for _ in range(500):  # exact squares and their neighbours
        r = random_value(rng, -200, 200)
        cases.append(("sqrt", [abs(clean(r * r))] if clean(r * r) is not None else [abs(r)]))
    seen = set()
    lines = {op: [] for op in ops}
    for op, operands in cases:
        if None in operands:
            continue
        key = (op,) + tuple(fmt(o) for o in operands)
        if key in seen:
            continue
        seen.add(key)
        r = compute(op, operands[0], operands[1] if len(operands) > 1 else None)
        if r is None:
            continue
        lines[op].append(" ".join(key + (fmt(r),)))
    os.makedirs(OUT, exist_ok=True)
    for op in ops:
        with open(os.path.join(OUT, "arith_%s.txt" % op), "w") as f:
            f.write("# %s at 12 digits, half even, from tools/gen_arith_fixtures.py\n" % op)
            f.write("\n".join(lines[op]) + "\n")
        print("arith_%s.txt: %d cases" % (op, len(lines[op])), file=sys.stderr)
    write_intparts(random.Random(17))


EXACT = decimal.Context(prec=2000, Emax=999999, Emin=-999999, traps=[])


def round_case(rng):
    x = random_value(rng, -20, 20)
    flags = rng.randint(0, 3)
    n = rng.randint(1, 14) if flags & 1 else rng.randint(-3, 14)  # 0 significant digits: no use
    k = n if flags & 1 else x.adjusted() + n + 1
    if k > 14:
        r = x
    elif k < 0:
        r = Decimal(0)
    else:
        mode = decimal.ROUND_DOWN if flags & 2 else decimal.ROUND_HALF_UP
        r = x.quantize(Decimal(1).scaleb(x.adjusted() - k + 1), rounding=mode, context=EXACT)
    r = clean(r)
    return None if r is None else "round %s %d %d %s" % (fmt(x), n, flags, fmt(r))


def floored(a, b):
    q = EXACT.divide_int(a, b)
    r = EXACT.subtract(a, EXACT.multiply(q, b))
    if not r.is_zero() and (r < 0) != (b < 0):
        r = EXACT.add(r, b)
        q = EXACT.subtract(q, 1)
    return q, r


def intdiv_cases(rng):
    a = random_value(rng, -15, 15)
    b = random_value(rng, -15, 15)
    if rng.random() < 0.3:  # small integers, the common case
        a = clean(rng.randint(-10 ** 6, 10 ** 6))
        b = clean(rng.randint(-999, 999) or 7)
    if a is None or b is None or b.is_zero():
        return []
    if abs(a) < abs(b) and (a < 0) != (b < 0) and not a.is_zero():
        return []  # a truncating sum by design, covered by the tables
    q, r = floored(a, b)
    if abs(q) >= 10 ** 12:
        return []
    rq, rr = clean(q), clean(r)
    if rq is None or rr is None:
        return []
    return ["mod %s %s %s" % (fmt(a), fmt(b), fmt(rr)),
            "idiv %s %s %s %s" % (fmt(a), fmt(b), fmt(rq), fmt(rr))]


def write_intparts(rng):
    lines = []
    for _ in range(2500):
        line = round_case(rng)
        if line:
            lines.append(line)
    for _ in range(1500):
        lines.extend(intdiv_cases(rng))
    with open(os.path.join(OUT, "arith_intparts.txt"), "w") as f:
        f.write("# ROUND/TRUNCATE, floored mod and integer division, from tools/gen_arith_fixtures.py\n")
        f.write("\n".join(lines) + "\n")
    print("arith_intparts.txt: %d cases" % len(lines), file=sys.stderr)


if __name__ == "__main__":
    main()
