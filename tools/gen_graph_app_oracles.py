#!/usr/bin/env python3
"""Writes apps/function/tests/data/function_oracles.tsv: the Function app's analysis commands
typed on the Home line with the answers an independent reference gives. Roots and
intersections come from mpmath.findroot, extrema from findroot on mpmath.diff, signed areas
from mpmath.quad, slopes from mpmath.diff, all at 30 digits; the calculator's answer must agree
to 1e-9 relative (1e-9 absolute for a zero answer). Entries the reference says have no answer
carry the calculator's error text instead.

Line format: `entry<TAB>answer`, answer a decimal number or an error text starting "ER:".
Run with the interpreter that has mpmath: /usr/bin/python3 tools/gen_graph_app_oracles.py
"""
import os

from mpmath import mp, mpf, findroot, quad, diff, exp, sqrt, log, floor

mp.dps = 30
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "apps", "function",
                   "tests", "data", "function_oracles.tsv")

# (entry, reference): a callable giving the value, or the error text.
CASES = [
    # ROOT (f, guess)
    ("ROOT(X^2-4,1)", lambda: findroot(lambda x: x**2 - 4, 1)),
    ("ROOT(X^2-4,-3)", lambda: findroot(lambda x: x**2 - 4, -3)),
    ("ROOT(X^3-2*X-5,2)", lambda: findroot(lambda x: x**3 - 2*x - 5, 2)),
    ("ROOT(EXP(X)-3,0)", lambda: findroot(lambda x: exp(x) - 3, 0)),
    ("ROOT(X^2-2,-1)", lambda: findroot(lambda x: x**2 - 2, -1)),
    ("ROOT(X^0.5-1.5,1)", lambda: findroot(lambda x: sqrt(x) - mpf("1.5"), 1)),
    ("ROOT(X^2-4,1+1)", lambda: findroot(lambda x: x**2 - 4, 2)),
    ("ROOT(X^2-4,\"a\")", "ER: Bad argument type"),
    # EXTREMUM (f, guess): the root of the derivative
    ("EXTREMUM(X^2,3)", lambda: findroot(lambda x: diff(lambda t: t**2, x), 3)),
    ("EXTREMUM((X-1)^2+3,0)", lambda: findroot(lambda x: diff(lambda t: (t - 1)**2 + 3, x), 0)),
    ("EXTREMUM(X^3-3*X,0.5)", lambda: findroot(lambda x: diff(lambda t: t**3 - 3*t, x), 0.5)),
    ("EXTREMUM(X*EXP(-X),0)", lambda: findroot(lambda x: diff(lambda t: t*exp(-t), x), 0)),
    ("EXTREMUM(2*X+1,0)", "ER: No solution found"),
    ("EXTREMUM(X^2,\"a\")", "ER: Bad argument type"),
    # ISECT (f, [g,] guess)
    ("ISECT(X,2-X,0)", lambda: findroot(lambda x: x - (2 - x), 0)),
    ("ISECT(X^2,X+2,3)", lambda: findroot(lambda x: x**2 - (x + 2), 3)),
    ("ISECT(X^2,X+2,-3)", lambda: findroot(lambda x: x**2 - (x + 2), -3)),
    ("ISECT(EXP(X),3,0)", lambda: findroot(lambda x: exp(x) - 3, 0)),
    ("ISECT(X-3,0)", lambda: findroot(lambda x: x - 3, 0)),
    ("ISECT(X^2+1,0,0)", "ER: No solution found"),
    ("ISECT(X,2-X,\"a\")", "ER: Bad argument type"),
    # AREA (f, [g,] a, b)
    ("AREA(X,0,2)", lambda: quad(lambda x: x, [0, 2])),
    ("AREA(X,2,0)", lambda: quad(lambda x: x, [2, 0])),
    ("AREA(X^2,0,3)", lambda: quad(lambda x: x**2, [0, 3])),
    ("AREA(X^0.5,0,4)", lambda: quad(lambda x: sqrt(x), [0, 4])),
    ("AREA(X^2,X,0,1)", lambda: quad(lambda x: x**2 - x, [0, 1])),
    ("AREA(EXP(X),0,1)", lambda: quad(lambda x: exp(x), [0, 1])),
    ("AREA(1/X,1,2)", lambda: quad(lambda x: 1 / x, [1, 2])),
    ("AREA(ABS(X),-1,2)", lambda: quad(lambda x: abs(x), [-1, 0, 2])),
    ("AREA(X,1+1,2*2)", lambda: quad(lambda x: x, [2, 4])),
    # integrands undefined inside the interval have no finite signed area
    ("AREA(1/X^2,-1,1)", "ER: Undefined result"),
    ("AREA(1/X,-1,1)", "ER: Undefined result"),
    ("AREA(1/X,-1,2)", "ER: Undefined result"),
    ("AREA(1/(X-1)^2,0,3)", "ER: Undefined result"),
    ("AREA(X,\"a\",1)", "ER: Bad argument type"),
    # Antiderivatives giac writes -e^(...); steps, split at their jumps; ends where the
    # integrand has no value; integrals that diverge at an end.
    ("AREA(e^(-X),0,1)", lambda: quad(lambda x: exp(-x), [0, 1])),
    ("AREA(e^(-2*X),0,1)", lambda: quad(lambda x: exp(-2*x), [0, 1])),
    ("AREA(X*e^(-X),0,2)", lambda: quad(lambda x: x*exp(-x), [0, 2])),
    ("AREA(FLOOR(X),0,3.5)", lambda: quad(lambda x: floor(x), [0, 1, 2, 3, mpf("3.5")])),
    ("AREA(FLOOR(X),3.5,0)", lambda: -quad(lambda x: floor(x), [0, 1, 2, 3, mpf("3.5")])),
    ("AREA(FLOOR(X),-1.5,2.25)", lambda: quad(lambda x: floor(x), [mpf("-1.5"), -1, 0, 1, 2, mpf("2.25")])),
    ("AREA(IFTE(X<0,-1,1),-1,2)", lambda: quad(lambda x: -1 if x < 0 else 1, [-1, 0, 2])),
    ("AREA(IFTE(X<1,X,X^2),0,2)", lambda: quad(lambda x: x if x < 1 else x**2, [0, 1, 2])),
    ("AREA(LN(X),0,1)", lambda: quad(lambda x: log(x), [0, 1])),
    ("AREA(X*LN(X),0,2)", lambda: quad(lambda x: x*log(x), [0, 2])),
    ("AREA(1/(X-1),0,1)", "ER: Undefined result"),
    ("AREA(1/(X^2-1),0,1)", "ER: Undefined result"),
    ("AREA(1/(X-0.5),0,1)", "ER: Undefined result"),
    # SLOPE (f, x)
    ("SLOPE(X^3,2)", lambda: diff(lambda x: x**3, 2)),
    ("SLOPE(EXP(X),1)", lambda: diff(lambda x: exp(x), 1)),
    ("SLOPE(X^0.5,4)", lambda: diff(lambda x: sqrt(x), 4)),
    ("SLOPE(LN(X),0.5)", lambda: diff(lambda x: log(x), mpf("0.5"))),
    ("SLOPE(X^2,\"a\")", "ER: Bad argument type"),
    ("SLOPE(e^(-X),0)", lambda: diff(lambda x: exp(-x), 0)),
    ("SLOPE(e^(-X),0.5)", lambda: diff(lambda x: exp(-x), mpf("0.5"))),
    ("SLOPE(2^(-X),1)", lambda: diff(lambda x: 2**(-x), 1)),
    ("SLOPE(1/e^X,-1)", lambda: diff(lambda x: exp(-x), -1)),
]


def main():
    lines = []
    for entry, reference in CASES:
        if isinstance(reference, str):
            lines.append(f"{entry}\t{reference}")
        else:
            value = reference()
            lines.append(f"{entry}\t{mp.nstr(value, 20, min_fixed=-30, max_fixed=30)}")
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("# Generated by tools/gen_graph_app_oracles.py: do not edit.\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
