#!/usr/bin/env python3
"""Writes platform/sys_texts_english.cpp, the built-in English user-interface texts.

The table comes from a Markdown document that holds the section titled
"English user-interface texts": one line per index, `- N: "text"`, for
indexes 0-1617, except the line for index 0 (the empty text) and a range line
for the unit descriptions 1410-1573, whose texts are kept below in
UNIT_TEXTS. A wrong text is mended here or in the document, never in the
generated file.

    gen_english_texts.py TABLE.md OUT.cpp            write OUT.cpp
    gen_english_texts.py --check TABLE.md OUT.cpp    fail when OUT.cpp differs
"""

import argparse
import re
import sys

# The layout of a built-in table is written in one place, shared with the
# translated tables.
from gen_translated_texts import render_table

TEXT_COUNT = 1618
FIRST_UNIT_TEXT = 1410
LAST_UNIT_TEXT = 1573
END_MARKER = "LASTSTRING"
SECTION_TITLE = "English user-interface texts"

# One help text per record of the unit table, in the table's order: the unit's
# full name, a colon and a one-line description. The table has 165 records and
# 164 help texts: mho and S (indexes 141 and 142) are the same unit and share
# one text, so record i has text 1410 + i up to 141 and 1409 + i from 142 on.
UNIT_TEXTS = [
    # length, records 0-19
    "Meter: SI base unit of length",
    "Centimeter: one hundredth of a meter",
    "Millimeter: one thousandth of a meter",
    "Kilometer: one thousand meters",
    "Astronomical unit: mean distance from the Earth to the Sun",
    "Light year: distance light travels in one year",
    "Parsec: about 3.26 light years",
    "Angstrom: 1E-10 meter, for atomic distances",
    "Fermi: 1E-15 meter, for nuclear distances",
    "Yard: 3 feet, 0.9144 meter",
    "Foot: 12 inches, 0.3048 meter",
    "Inch: 2.54 centimeters",
    "Mile: international mile, 5280 feet",
    "Fathom: 6 US survey feet, for water depth",
    "US survey foot: 1200/3937 meter",
    "US statute mile: 5280 US survey feet",
    "Rod: 16.5 US survey feet",
    "Chain: 66 US survey feet",
    "Nautical mile: 1852 meters",
    "Mil: one thousandth of an inch",
    # area, records 20-31
    "Square meter: SI unit of area",
    "Square kilometer: one million square meters",
    "Square centimeter: one ten-thousandth of a square meter",
    "Square yard: 9 square feet",
    "Square foot: 144 square inches",
    "Square inch: 6.4516 square centimeters",
    "Square mile: 640 acres",
    "Hectare: 10000 square meters",
    "Are: 100 square meters",
    "Acre: 43560 square US survey feet",
    "Barn: 1E-28 square meter, for nuclear cross sections",
    "Square US statute mile: area of a survey section",
    # volume, records 32-54
    "Cubic meter: SI unit of volume",
    "Cubic centimeter: one millionth of a cubic meter",
    "Liter: one thousandth of a cubic meter",
    "Milliliter: one thousandth of a liter",
    "Cubic yard: 27 cubic feet",
    "Cubic foot: 1728 cubic inches",
    "Cubic inch: 16.387064 cubic centimeters",
    "US fluid ounce: 1/128 US gallon",
    "Imperial fluid ounce: 1/160 imperial gallon",
    "US quart: 1/4 US gallon",
    "US liquid pint: 1/8 US gallon",
    "Imperial pint: 1/8 imperial gallon",
    "US gallon: 231 cubic inches",
    "Imperial gallon: 4.54609 liters",
    "Tablespoon: 1/2 US fluid ounce",
    "Teaspoon: 1/3 tablespoon",
    "Imperial bushel: 8 imperial gallons",
    "Peck: 1/4 US bushel",
    "Barrel: 42 US gallons, for petroleum",
    "Stere: one cubic meter, for firewood",
    "US bushel: 2150.42 cubic inches",
    "Cup: 8 US fluid ounces",
    "Board foot: 144 cubic inches of lumber",
    # time, records 55-60
    "Second: SI base unit of time",
    "Minute: 60 seconds",
    "Hour: 60 minutes",
    "Day: 24 hours",
    "Year: mean tropical year",
    "Hertz: one cycle per second",
    # speed, records 61-71
    "Meter per second: SI unit of speed",
    "Centimeter per second: one hundredth of a meter per second",
    "Foot per second: 0.3048 meter per second",
    "Kilometer per hour: 1/3.6 meter per second",
    "Kilometer per hour: 1/3.6 meter per second",
    "Mile per hour: 0.44704 meter per second",
    "Mile per hour: 0.44704 meter per second",
    "Knot: one nautical mile per hour",
    "Radian per second: SI unit of angular speed",
    "Turn per minute: revolutions per minute",
    "Turn per second: revolutions per second",
    # mass, records 72-84
    "Kilogram: SI base unit of mass",
    "Gram: one thousandth of a kilogram",
    "Slug: mass accelerated 1 ft/s^2 by one pound-force",
    "Pound: avoirdupois pound, 0.45359237 kilogram",
    "Ounce: 1/16 avoirdupois pound",
    "Long ton: 2240 pounds",
    "Short ton: 2000 pounds",
    "Troy ounce: 31.1034768 grams, for precious metals",
    "Grain: 1/7000 avoirdupois pound",
    "Troy pound: 12 troy ounces",
    "Atomic mass unit: 1/12 the mass of a carbon-12 atom",
    "Metric ton: 1000 kilograms",
    "Carat: 0.2 gram, for gemstones",
    # acceleration, records 85-89
    "Meter per second squared: SI unit of acceleration",
    "Foot per second squared: 0.3048 m/s^2",
    "Standard gravity: 9.80665 m/s^2",
    "Gal: one centimeter per second squared",
    "Radian per second squared: SI unit of angular acceleration",
    # force, records 90-96
    "Kilogram meter per second squared: one newton",
    "Newton: SI unit of force",
    "Dyne: 1E-5 newton",
    "Pound-force: weight of one pound in standard gravity",
    "Kip: 1000 pounds-force",
    "Gram-force: weight of one gram in standard gravity",
    "Poundal: force accelerating one pound by 1 ft/s^2",
    # energy, records 97-114
    "Kilogram square meter per second squared: one joule",
    "Joule: SI unit of energy",
    "Watt-hour: 3600 joules",
    "Kilowatt-hour: 3.6 million joules",
    "Foot-pound: work of one pound-force over one foot",
    "Kilocalorie: 1000 international calories",
    "Calorie: international calorie, 4.1868 joules",
    "Electron volt: energy gained by an electron across 1 volt",
    "Mega electron volt: one million electron volts",
    "British thermal unit: international table Btu",
    "Erg: 1E-7 joule",
    "Therm: 100000 British thermal units",
    "Tonne of oil equivalent: energy of one tonne of oil",
    "Tonne of coal equivalent: energy of one tonne of coal",
    "Liter of petroleum equivalent: energy of one liter of oil",
    "Barrel of petroleum equivalent: energy of one barrel of oil",
    "Barrel of oil equivalent: energy of one barrel of crude oil",
    "Cubic foot of natural gas: energy of its combustion",
    # power, records 115-119
    "Kilogram square meter per second cubed: one watt",
    "Watt: SI unit of power, one joule per second",
    "Megawatt: one million watts",
    "Horsepower: mechanical horsepower, 550 foot-pounds per second",
    "Foot-pound per second: power of one foot-pound each second",
    # pressure, records 120-128
    "Kilogram per meter per second squared: one pascal",
    "Pascal: SI unit of pressure, one newton per square meter",
    "Bar: 100000 pascals",
    "Atmosphere: standard atmosphere, 101325 pascals",
    "Pound per square inch: pressure of one pound-force per square inch",
    "Torr: 1/760 standard atmosphere",
    "Millimeter of mercury: pressure of a 1 mm mercury column",
    "Inch of mercury: pressure of a 1 inch mercury column",
    "Inch of water: pressure of a 1 inch water column",
    # temperature, records 129-132
    "Kelvin: SI base unit of temperature",
    "Rankine: absolute scale with Fahrenheit degrees",
    "Degree Celsius: water freezes at 0 and boils at 100",
    "Degree Fahrenheit: water freezes at 32 and boils at 212",
    # electricity, records 133-144 (mho and S share one text)
    "Ampere: SI base unit of electric current",
    "Volt: SI unit of electric potential",
    "Coulomb: SI unit of electric charge",
    "Ohm: SI unit of electric resistance",
    "Farad: SI unit of capacitance",
    "Faraday: charge of one mole of electrons",
    "Weber: SI unit of magnetic flux",
    "Henry: SI unit of inductance",
    "Siemens (mho): SI unit of electric conductance",
    "Tesla: SI unit of magnetic flux density",
    "Ampere-hour: 3600 coulombs",
    # light, records 145-146
    "Candela: SI base unit of luminous intensity",
    "Footlambert: unit of luminance, 1/pi candela per square foot",
    # angle, records 147-153
    "Radian: SI unit of plane angle",
    "Degree: 1/360 of a full turn",
    "Grad: 1/400 of a full turn",
    "Gon: 1/400 of a full turn, same as the grad",
    "Arc minute: 1/60 of a degree",
    "Arc second: 1/60 of an arc minute",
    "Turn: one full revolution, 2*pi radians",
    # viscosity, records 154-156
    "Square meter per second: SI unit of kinematic viscosity",
    "Poise: unit of dynamic viscosity, 0.1 pascal second",
    "Stokes: unit of kinematic viscosity, 1E-4 m^2/s",
    # radiation, records 157-163
    "Becquerel: SI unit of radioactivity, one decay per second",
    "Curie: 3.7E10 becquerels",
    "Gray: SI unit of absorbed dose, one joule per kilogram",
    "Rad: radiation absorbed dose, 0.01 gray",
    "Rem: dose equivalent, 0.01 sievert",
    "Sievert: SI unit of dose equivalent",
    "Roentgen: exposure to X and gamma rays",
    # amount of substance, record 164
    "Mole: SI base unit of amount of substance",
]

LINE = re.compile(r'- (\d+): "(.*)"')
RANGE = re.compile(r"- (\d+)-(\d+): ")


def read_table(path):
    """Returns the list of 1,618 texts of the English section of the document."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    start = next(i for i, l in enumerate(lines)
                 if l.startswith("# ") and l.endswith(": " + SECTION_TITLE))
    end = next(i for i in range(start + 1, len(lines)) if lines[i].startswith("# "))
    texts = [None] * TEXT_COUNT
    texts[0] = ""
    ranges = []
    for line in lines[start + 1:end]:
        m = LINE.fullmatch(line)
        if m:
            index = int(m.group(1))
            if index >= TEXT_COUNT or texts[index] is not None:
                sys.exit(f"index {index} out of range or given twice")
            texts[index] = m.group(2)
            continue
        m = RANGE.match(line)
        if m:
            ranges.append((int(m.group(1)), int(m.group(2))))
    if ranges != [(FIRST_UNIT_TEXT, LAST_UNIT_TEXT)]:
        sys.exit(f"unexpected range lines {ranges}")
    if len(UNIT_TEXTS) != LAST_UNIT_TEXT - FIRST_UNIT_TEXT + 1:
        sys.exit(f"{len(UNIT_TEXTS)} unit texts for {LAST_UNIT_TEXT - FIRST_UNIT_TEXT + 1} indexes")
    for i, text in enumerate(UNIT_TEXTS):
        if texts[FIRST_UNIT_TEXT + i] is not None:
            sys.exit(f"unit text index {FIRST_UNIT_TEXT + i} also given in the table")
        texts[FIRST_UNIT_TEXT + i] = text
    missing = [i for i, t in enumerate(texts) if t is None]
    if missing:
        sys.exit(f"no text for indexes {missing[:10]}")
    empty = [i for i, t in enumerate(texts) if i and not t]
    if empty:
        sys.exit(f"empty texts at {empty[:10]}")
    if texts[-1] != END_MARKER:
        sys.exit("the last text is not the end marker")
    return texts


def render(texts):
    rows = [
        "// The built-in English user-interface texts, indexes 0-1617.",
        "// Generated by tools/gen_english_texts.py; do not edit.",
        "",
        '#include "platform/sys_texts_builtin.h"',
        "",
        "// clang-format off",
    ]
    rows += render_table("English", texts)
    rows += ["// clang-format on", ""]
    return "\n".join(rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with OUT instead of writing it")
    parser.add_argument("table")
    parser.add_argument("out")
    args = parser.parse_args()
    source = render(read_table(args.table))
    if args.check:
        with open(args.out, encoding="utf-8") as f:
            if f.read() != source:
                sys.exit(f"{args.out} differs from the generator's output")
        return
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(source)


if __name__ == "__main__":
    main()
