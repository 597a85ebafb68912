#!/usr/bin/env python3
"""Fixtures of the Finance app's tests, from the annuity equation in Python decimal.

    PV + PMT (1 + i S)(1 - v)/i + FV v = 0,  v = (1 + i)^-N

with the periodic rate i = I%YR / (100 P/YR) when P/YR = C/YR, else
(1 + I%YR / (100 C/YR))^(C/YR / P/YR) - 1, and S = 1 for payments at the beginning of
each period. The app's commands take S = 1 unless their seventh argument (BEG) is given
non-zero. Each value is worked at 50 digits and written rounded to 12 significant digits.

finance_commands.txt: one Home-line entry per line, then "->" and the expected answer.
finance_schedule.txt: amortization schedules simulated payment by payment with the payment
and every balance rounded to the places (half up), or by the closed form for 12 places;
each "schedule" line gives N I%YR PV PMT P/YR C/YR BEG group places, the rows follow as
"row x principal interest balance" with x counting groups of payments from payment 1.

Run: /usr/bin/python3 tools/gen_finance_fixtures.py
"""
import decimal
import os
from decimal import Decimal as D

decimal.getcontext().prec = 50
OUT = os.path.join(os.path.dirname(__file__), "..", "apps", "finance", "tests", "data")


def rate(iyr, pyr, cyr):
    iyr, pyr, cyr = D(iyr), D(pyr), D(cyr)
    if iyr == 0:
        return D(0)
    if pyr == cyr:
        return iyr / 100 / pyr
    return ((1 + iyr / (100 * cyr)).ln() * (cyr / pyr)).exp() - 1


def residual(n, i, pv, pmt, fv, s):
    if i == 0:
        return pv + pmt * n + fv
    v = ((1 + i).ln() * -n).exp()
    return pv + pmt * (1 + i * s) * (1 - v) / i + fv * v


def solve_pv(n, i, pmt, fv, s):
    return -residual(n, i, 0, pmt, fv, s)


def solve_pmt(n, i, pv, fv, s):
    return -residual(n, i, pv, 0, fv, s) / residual(n, i, 0, 1, 0, s)


def solve_fv(n, i, pv, pmt, s):
    return -residual(n, i, pv, pmt, 0, s) / residual(n, i, 0, 0, 1, s)


def solve_n(i, pv, pmt, fv, s):
    if i == 0:
        return -(pv + fv) / pmt
    p = pmt * (1 + i * s)
    return ((p - i * fv) / (p + i * pv)).ln() / (1 + i).ln()


def solve_rate(n, pv, pmt, fv, s, lo, hi):
    """The periodic rate by bisection on a bracket where the residual changes sign."""
    flo = residual(n, lo, pv, pmt, fv, s)
    assert flo * residual(n, hi, pv, pmt, fv, s) < 0
    for _ in range(200):
        mid = (lo + hi) / 2
        fm = residual(n, mid, pv, pmt, fv, s)
        if (fm < 0) == (flo < 0):
            lo, flo = mid, fm
        else:
            hi = mid
    return (lo + hi) / 2


def yearly(i, pyr, cyr):
    pyr, cyr = D(pyr), D(cyr)
    if pyr == cyr:
        return 100 * i * pyr
    return 100 * cyr * (((1 + i).ln() * (pyr / cyr)).exp() - 1)


def r12(x):
    x = D(x)
    if x == 0:
        return "0"
    q = x.quantize(D(1).scaleb(x.adjusted() - 11), rounding=decimal.ROUND_HALF_EVEN)
    return format(q.normalize(), "f")


def args_text(values):
    return ",".join(str(v) for v in values)


def timing_of(extra):
    """S from the optional arguments P/YR, C/YR, BEG (BEG missing: beginning)."""
    pyr = extra[0] if len(extra) > 0 else 12
    cyr = extra[1] if len(extra) > 1 else pyr
    s = 0 if len(extra) > 2 and D(extra[2]) != 0 else 1
    return pyr, cyr, s


def commands():
    rows = ["# Home-line entries with the Finance app current -> the answer (12 digits)"]
    rows.append("# a 30-year loan: BEG missing takes payments at the beginning of each period")
    cases = [
        ("CalcPMT", (360, 6, 100000, 0), ()),
        ("CalcPMT", (360, 6, 100000, 0), (12, 12, 1)),
        ("CalcPMT", (360, 6, 100000, 0), (12, 12, 0)),
        ("CalcPMT", (60, "4.5", 25000, -5000), (12, 4, 1)),
        ("CalcPMT", (120, 0, 12000, 0), (12, 12, 1)),
        ("CalcFV", (10, 5, -100, 0), (1,)),
        ("CalcFV", (240, 7, 0, -200), ()),
        ("CalcFV", (36, "3.25", -10000, -150), (12, 365, 1)),
        ("CalcFV", (360, 6, 100000, "-599.55"), (12, 12, 1)),
        ("CalcPV", (360, 6, "-599.55", 0), (12, 12, 1)),
        ("CalcPV", (25, 8, 1000, 50000), (1, 1, 0)),
        ("CalcPV", (48, "5.9", -350, 0), (12, 2)),
        ("CalcNbPmt", (6, 100000, "-599.55", 0), (12, 12, 1)),
        ("CalcNbPmt", (8, -2000, -500, 100000), (4, 4, 1)),
        ("CalcNbPmt", (0, 10000, -250, 0), ()),
        ("CalcIPYR", (360, 100000, "-599.55", 0), (12, 12, 1)),
        ("CalcIPYR", (10, -1000, 0, 2000), (1, 1, 1)),
        ("CalcIPYR", (60, 20000, -400, 0), ()),
        ("CalcIPYR", (24, 5000, -230, 0), (12, 4, 1)),
    ]
    for name, given, extra in cases:
        pyr, cyr, s = timing_of(extra)
        g = [D(str(x)) for x in given]
        if name == "CalcIPYR":
            i = solve_rate(g[0], g[1], g[2], g[3], s, D("1E-9"), D("0.5")) if g[2] != 0 else \
                (-g[3] / g[1]) ** (1 / g[0]) - 1
            value = yearly(i, pyr, cyr)
        else:
            i = rate(g[0] if name == "CalcNbPmt" else g[1], pyr, cyr)
            if name == "CalcPMT":
                value = solve_pmt(g[0], i, g[2], g[3], s)
            elif name == "CalcFV":
                value = solve_fv(g[0], i, g[2], g[3], s)
            elif name == "CalcPV":
                value = solve_pv(g[0], i, g[2], g[3], s)
            else:
                value = solve_n(i, g[1], g[2], g[3], s)
        rows.append(f"{name}({args_text(list(given) + list(extra))}) -> {r12(value)}")
    rows.append("# refusals, as the solvers' statuses name them")
    rows += [
        "CalcPMT(360,6,100000,0,1.5) -> ER: Invalid P/YR",
        "CalcPMT(360,6,100000,0,12,0) -> ER: Invalid P/YR",
        "CalcPMT(360,-100,100000,0) -> ER: Invalid I%",
        "CalcIPYR(10,1000,0,2000,1,1,1) -> ER: No solution",
        "CalcPV(1,2,\"a\",4) -> ER: Invalid input",
        "CalcPMT(0,6,100000,0) -> ER: No solution",
        "CalcPMT(0,6,0,0) -> ER: Many or no solutions",
    ]
    return rows


def schedule(n, iyr, pv, pmt, pyr, beg, group, places):
    s = 1 if beg == 0 else 0
    i = rate(iyr, pyr, pyr)
    pv, pmt = D(str(pv)), D(str(pmt))
    rows = [f"schedule {n} {iyr} {pv} {pmt} {pyr} {pyr} {beg} {group} {places}"]
    if places <= 10:
        q = D(1).scaleb(-places)
        pay = pmt.quantize(q, rounding=decimal.ROUND_HALF_UP)
        bal = pv
        balances = [bal]
        for k in range(1, n + 1):
            if not (k == 1 and s == 1):
                bal = (bal * (1 + i)).quantize(q, rounding=decimal.ROUND_HALF_UP)
            bal = (bal + pay).quantize(q, rounding=decimal.ROUND_HALF_UP)
            balances.append(bal)
    else:
        pay = pmt
        balances = [pv]
        for k in range(1, n + 1):
            # The balance after k payments in closed form; the first payment at the
            # beginning folds into PV.
            start, periods = (pv + pmt, k - 1) if s == 1 else (pv, k)
            u = ((1 + i).ln() * periods).exp()
            balances.append(start * u + pmt * (u - 1) / i)
    rows_count = -(-n // group)
    for x in range(1, rows_count + 1):
        last = min(x * group, n)
        principal = balances[last] - pv
        interest = pay * last - principal
        rows.append(f"row {x} {r12(principal)} {r12(interest)} {r12(pv + principal)}")
    return rows


def schedules():
    rows = ["# amortization tables (see the generator's notes)"]
    pmt = r12(solve_pmt(D(360), rate(6, 12, 12), D(100000), D(0), 0))
    rows += schedule(360, 6, 100000, pmt, 12, 1, 12, 2)
    pmt = r12(solve_pmt(D(60), rate("4.5", 12, 12), D(25000), D(0), 1))
    rows += schedule(60, "4.5", 25000, pmt, 12, 0, 7, 2)
    pmt = r12(solve_pmt(D(360), rate(6, 12, 12), D(100000), D(0), 0))
    rows += schedule(360, 6, 100000, pmt, 12, 1, 60, 12)
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in (("finance_commands.txt", commands), ("finance_schedule.txt", schedules)):
        with open(os.path.join(OUT, name), "w") as f:
            f.write("\n".join(make()) + "\n")


if __name__ == "__main__":
    main()
