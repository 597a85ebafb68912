#!/usr/bin/env python3
"""Writes the Triangle Solver's reference cases: for every one of the 42 sets of three or
more given values (sides A, B, C and angles alpha, beta, delta), random valid triangles with
the given values taken from the triangle and the others hidden; the expected values come
from the triangle itself, and for the ambiguous side-side-angle sets the second triangle is
worked out by the law of sines.

Each line: unit (0 radians, 1 degrees), the known mask (bit 5 A ... bit 0 delta), the six
cells (-1: not given), the solution count, then the six values of each solution.

Usage: tools/gen_triangle_fixtures.py   (rewrites apps/triangle/tests/data/triangles.txt)
"""
import math
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "apps", "triangle", "tests", "data", "triangles.txt")

# The sets whose side-side-angle case keeps two triangles: (s1, s2) with s1's opposite angle
# given and nothing else to check.
AMBIGUOUS = {25: (2, 1), 26: (1, 2), 41: (2, 0), 44: (0, 2), 50: (1, 0), 52: (0, 1)}
# Every side-side-angle set, checks included: (s1, s2) as above.
SIDE_SIDE_ANGLE = dict(AMBIGUOUS)
SIDE_SIDE_ANGLE.update({27: (1, 2), 45: (0, 2), 46: (0, 2), 47: (0, 2), 51: (1, 0), 53: (0, 1),
                        54: (0, 1), 55: (0, 1)})


def fmt(v):
    return "%.15g" % v


def triangle(rng):
    """Sides and angles (degrees) of a triangle with every angle between 12 and 150."""
    while True:
        a = rng.uniform(12, 150)
        b = rng.uniform(12, 150)
        d = 180 - a - b
        if 12 <= d <= 150:
            break
    k = rng.choice([1, 10, 100, 0.05]) * rng.uniform(0.5, 3)
    r = [math.radians(x) for x in (a, b, d)]
    # Law of sines: each side in proportion to the sine of its opposite angle.
    sides = [k * math.sin(x) for x in r]
    return sides + [a, b, d]


def law_of_sines_pair(cells, s1, s2):
    """Both triangles with sides s1, s2 and the angle opposite s1 (degrees)."""
    theta = cells[s1 + 3]
    sine = cells[s2] * math.sin(math.radians(theta)) / cells[s1]
    out = []
    for phi in (math.degrees(math.asin(sine)), 180 - math.degrees(math.asin(sine))):
        psi = 180 - theta - phi
        third = 3 - s1 - s2
        t = cells[s1] * math.sin(math.radians(psi)) / math.sin(math.radians(theta))
        sol = list(cells)
        sol[s2 + 3] = phi
        sol[third + 3] = psi
        sol[third] = t
        out.append(sol)
    return out


def main():
    rng = random.Random(1217)
    lines = []
    for mask in range(64):
        if bin(mask).count("1") < 3:
            continue
        made = 0
        while made < 5:
            cells = triangle(rng)
            sols = [cells]
            if mask in SIDE_SIDE_ANGLE:
                # Within 0.01 of the height the solver keeps one triangle whatever the size:
                # that edge has its own worked cases.
                s1, s2 = SIDE_SIDE_ANGLE[mask]
                h = cells[s2] * math.sin(math.radians(cells[s1 + 3]))
                if cells[s2] > cells[s1] and abs(cells[s1] - h) <= 0.02:
                    continue
            if mask in AMBIGUOUS:
                s1, s2 = AMBIGUOUS[mask]
                h = cells[s2] * math.sin(math.radians(cells[s1 + 3]))
                # Keep clear of the boundary cases (a right triangle, equal sides).
                if abs(cells[s1] - h) < 0.01 * cells[s2] or abs(cells[s1] - cells[s2]) < 0.01 * cells[s2]:
                    continue
                if cells[s2] > cells[s1]:
                    sols = law_of_sines_pair(cells, s1, s2)
            unit = 0 if made == 4 else 1
            shown = []
            for sol in sols:
                shown.append([v if k < 3 or unit == 1 else math.radians(v) for k, v in enumerate(sol)])
            given = [shown[0][k] if mask >> (5 - k) & 1 else -1 for k in range(6)]
            text = [str(unit), str(mask)] + [fmt(v) for v in given] + [str(len(sols))]
            for sol in shown:
                text += [fmt(v) for v in sol]
            lines.append(" ".join(text))
            made += 1
    with open(OUT, "w") as f:
        f.write("# unit mask A B C alpha beta delta (-1 not given) count solution... "
                "(laws of sines and cosines)\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
