#!/usr/bin/env python3
"""Generate language/tests/data/unit_factors.txt: the size of every unit of the unit table in
base units, computed from the units' physical definitions written below (exact fractions;
mpmath for the multiples of pi), independently of the table in language/unit_table.cpp.

Each line: table index, name, the reference value to 20 significant digits, and the number of
significant digits the table's factor must agree to. Most factors agree to 12 digits; the
angle factors carry 15 digits (compared to 14, the table truncates the last one); a few keep
an older or shorter published value, listed in KNOWN with the reason.

Usage: tools/gen_unit_fixtures.py > language/tests/data/unit_factors.txt
"""

from decimal import Decimal
from fractions import Fraction as Q

import mpmath

mpmath.mp.dps = 40
PI = mpmath.pi

# Base quantities.
INCH = Q(254, 10000)
FOOT = 12 * INCH
YARD = 3 * FOOT
MILE = 5280 * FOOT
FOOT_US = Q(1200, 3937)          # the US survey foot
GAL_US = 231 * INCH ** 3
GAL_UK = Q(454609, 10 ** 8)      # the imperial gallon (1985)
GAL_UK_1963 = Q(4546092, 10 ** 9)  # the imperial gallon before 1985
POUND = Q(45359237, 10 ** 8)
GRAV = Q(980665, 10 ** 5)
LBF = POUND * GRAV
CAL_IT = Q(41868, 10 ** 4)
TROPICAL_YEAR_1900 = Q(315569259747, 10 ** 4)
C_LIGHT = 299792458
AU_TABLE = Q(1495979) * 10 ** 5       # the astronomical unit to 7 digits
ATM = 101325
TORR = Q(ATM, 760)
OZ_TROY = Q(311034768, 10 ** 10)
BU_US = Q(215042, 100) * INCH ** 3

# Energy equivalents that are conventions rather than physical definitions, taken as
# published: the tonne of coal equivalent and the litre of petroleum equivalent. The barrel of
# petroleum equivalent is checked against the litre, the barrel of oil equivalent against the
# 59 degree F British thermal unit.
TEC = Q(2784) * 10 ** 7
LEP = Q(3578832) * 10
BTU_59 = Q(1054804, 1000)

# index: (name, value, digits); None marks a display-only record (no factor).
UNITS = {
    0: ("m", 1), 4: ("au", Q(149597870700)), 5: ("lyr", C_LIGHT * TROPICAL_YEAR_1900),
    6: ("pc", None), 7: ("Angstrom", Q(1, 10 ** 10)), 8: ("fermi", Q(1, 10 ** 15)),
    9: ("yd", YARD), 10: ("ft", FOOT), 11: ("in", INCH), 12: ("mile", MILE),
    13: ("fath", 6 * FOOT_US), 14: ("ftUS", FOOT_US), 15: ("miUS", 5280 * FOOT_US),
    16: ("rod", Q(33, 2) * FOOT_US), 17: ("chain", 66 * FOOT_US), 18: ("nmi", 1852),
    19: ("mil", INCH / 1000),
    27: ("ha", 10 ** 4), 28: ("a", 100), 29: ("acre", 43560 * FOOT_US ** 2),
    30: ("b", Q(1, 10 ** 28)),
    34: ("l", Q(1, 1000)), 39: ("ozfl", GAL_US / 128), 40: ("ozUK", GAL_UK_1963 / 160),
    41: ("qt", GAL_US / 4), 42: ("liqpt", GAL_US / 8), 43: ("ptUK", GAL_UK_1963 / 8),
    44: ("galUS", GAL_US), 45: ("galUK", GAL_UK), 46: ("tbsp", GAL_US / 256),
    47: ("tsp", GAL_US / 768), 48: ("bu", 8 * GAL_UK_1963), 49: ("pk", BU_US / 4),
    50: ("bbl", 42 * GAL_US), 51: ("st", 1), 52: ("buUS", BU_US), 53: ("cu", GAL_US / 16),
    54: ("fbm", 144 * INCH ** 3),
    55: ("s", 1), 56: ("min", 60), 57: ("h", 3600), 58: ("d", 86400),
    59: ("yr", TROPICAL_YEAR_1900), 60: ("Hz", 1),
    64: ("kph", Q(1000, 3600)), 66: ("mph", MILE / 3600), 68: ("knot", Q(1852, 3600)),
    72: ("Kg", 1), 73: ("g", Q(1, 1000)), 74: ("slug", LBF / FOOT), 75: ("lb", POUND),
    76: ("oz", POUND / 16), 77: ("tonUK", 2240 * POUND), 78: ("tonUS", 2000 * POUND),
    79: ("ozt", OZ_TROY), 80: ("grain", POUND / 7000), 81: ("lbt", 12 * OZ_TROY),
    82: ("u", Q(1660538921, 10 ** 36)), 83: ("t", 1000), 84: ("ct", Q(2, 10 ** 4)),
    87: ("grav", GRAV), 88: ("Gal", Q(1, 100)),
    91: ("N", 1), 92: ("dyn", Q(1, 10 ** 5)), 93: ("lbf", LBF), 94: ("kip", 1000 * LBF),
    95: ("gf", GRAV / 1000), 96: ("pdl", POUND * FOOT),
    98: ("J", 1), 99: ("Wh", 3600), 103: ("cal", CAL_IT), 104: ("eV", Q(160217733, 10 ** 27)),
    106: ("Btu", Q(105505585262, 10 ** 8)), 107: ("erg", Q(1, 10 ** 7)),
    108: ("therm", Q(105506, 1) * 1000), 109: ("toe", 10 ** 10 * CAL_IT),
    110: ("tec", TEC), 111: ("lep", LEP), 112: ("bblep", 42 * GAL_US * 1000 * LEP),
    113: ("boe", 5800000 * BTU_59), 114: ("cf", 1080000),
    116: ("W", 1), 118: ("hp", 550 * FOOT * LBF),
    121: ("Pa", 1), 122: ("bar", 10 ** 5), 123: ("atm", ATM), 124: ("psi", LBF / INCH ** 2),
    125: ("torr", TORR), 126: ("mmHg", TORR), 127: ("inHg", Q(254, 10) * TORR),
    128: ("inH2O", Q(24884, 100)),
    129: ("K", 1), 130: ("Rankine", Q(5, 9)), 131: ("\u00b0C", 1), 132: ("\u00b0F", Q(5, 9)),
    133: ("A", 1), 134: ("V", 1), 135: ("C", 1), 136: ("Ohm", 1), 137: ("F", 1),
    138: ("Fdy", 96487), 139: ("Wb", 1), 140: ("H", 1), 141: ("mho", 1), 142: ("S", 1),
    143: ("T", 1), 145: ("cd", 1), 146: ("flam", None),
    147: ("rad", 1), 148: ("deg", None), 149: ("grad", None), 150: ("gon", None),
    151: ("arcmin", None), 152: ("arcs", None), 153: ("tr", None),
    155: ("P", Q(1, 10)), 156: ("St", Q(1, 10 ** 4)), 157: ("Bq", 1), 158: ("Ci", 37 * 10 ** 9),
    159: ("Gy", 1), 160: ("rd", Q(1, 100)), 161: ("rem", Q(1, 100)), 162: ("Sv", 1),
    163: ("R", Q(258, 10 ** 6)), 164: ("mol", 1),
}

# Values that need pi. The parsec is the table's astronomical unit over one arcsecond.
PI_UNITS = {
    6: None,
    146: None,
    148: PI / 180, 149: PI / 200, 150: PI / 200, 151: PI / 10800, 152: PI / 648000,
    153: 2 * PI,
}
PI_UNITS[6] = mpmath.mpf(AU_TABLE.numerator) * 648000 / PI
PI_UNITS[146] = 1 / (PI * mpmath.mpf(FOOT.numerator) ** 2 / mpmath.mpf(FOOT.denominator) ** 2)

# Factors that keep a shorter or older published value: the digits they agree to, and why.
KNOWN = {
    4: (7, "the astronomical unit to 7 digits (1.495979E11; IAU 2012: 149597870700 m)"),
    49: (8, "the US peck rounded to 8 digits"),
    52: (7, "the US bushel rounded to 7 digits"),
    108: (5, "the therm of 1.05506E8 J carried to further digits of unknown origin"),
}

# The angle factors carry 15 digits of which the last is truncated.
ANGLE_DIGITS = 14


def value(index):
    if index in PI_UNITS:
        return PI_UNITS[index]
    v = UNITS[index][1]
    return mpmath.mpf(v.numerator) / mpmath.mpf(v.denominator) if isinstance(v, Q) else mpmath.mpf(v)


def main():
    print("# index name reference digits (tools/gen_unit_fixtures.py)")
    for index in sorted(UNITS):
        name = UNITS[index][0]
        digits = 12
        if index in (148, 149, 150, 153):
            digits = ANGLE_DIGITS
        if index in KNOWN:
            digits = KNOWN[index][0]
        text = "{:.19E}".format(Decimal(mpmath.nstr(value(index), 25))).replace("+", "")
        print("%d %s %s %d" % (index, name, text, digits))


if __name__ == "__main__":
    main()
