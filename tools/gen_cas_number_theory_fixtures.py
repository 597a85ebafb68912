#!/usr/bin/env python3
"""Generate cas/tests/data/number_theory.txt: number-theory entries and the answers the home
screen shows for them, computed independently with sympy.

Each line is "ENTRY -> ANSWER". Lists print as {a,b,...}; ifactor prints the product of prime
powers with exponent 1 omitted; isprime answers 1 or 0. Every value has at most 12 digits,
so the calculator prints it exactly.

Usage: tools/gen_cas_number_theory_fixtures.py cas/tests/data/number_theory.txt
"""

import random
import sys

import sympy


def factor_text(n):
    terms = []
    for p, e in sorted(sympy.factorint(n).items()):
        terms.append(str(p) if e == 1 else "%d^%d" % (p, e))
    return "*".join(terms)


def main():
    rng = random.Random(20261217)
    lines = []
    numbers = [2, 12, 97, 360, 1001, 65536, 999983, 1000000, 123456789, 600851475143]
    numbers += [rng.randrange(2, 10**9) for _ in range(12)]
    for n in numbers:
        lines.append("ifactor(%d) -> %s" % (n, factor_text(n)))
        flat = []
        for p, e in sorted(sympy.factorint(n).items()):
            flat += [p, e]
        lines.append("ifactors(%d) -> {%s}" % (n, ",".join(map(str, flat))))
        lines.append("isprime(%d) -> %d" % (n, 1 if sympy.isprime(n) else 0))
        lines.append("euler(%d) -> %d" % (n, sympy.totient(n)))
        lines.append("nextprime(%d) -> %d" % (n, sympy.nextprime(n)))
        if n > 2:
            lines.append("prevprime(%d) -> %d" % (n, sympy.prevprime(n)))
    for n in [12, 360, 97, 1001, rng.randrange(2, 10**6)]:
        lines.append("idivis(%d) -> {%s}" % (n, ",".join(map(str, sympy.divisors(n)))))
    for i in [1, 2, 5, 100, 1000, rng.randrange(1, 20000)]:
        lines.append("ithprime(%d) -> %d" % (i, sympy.prime(i)))
    with open(sys.argv[1], "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
