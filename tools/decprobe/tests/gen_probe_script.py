#!/usr/bin/env python3
"""Writes probe_input.txt and probe_expected.txt, the decprobe script test.

Values come from Python's decimal module at 12 digits, half to even, in the
calculator's range. Cases whose answers Python cannot give are written out by
hand below: the calculator saturates to 9.99999999999E499 and flushes below
1E-499 silently, reports special results with its own status codes, and the
parse answers carry the parser's statuses. The status of each arithmetic case
is the calculator's (0 exact, 1 inexact with digits lost below the guard
digits or rounded up), listed with the case.

Run from this directory: python3 gen_probe_script.py
"""
from decimal import Context, Decimal, ROUND_HALF_EVEN

CTX = Context(prec=12, rounding=ROUND_HALF_EVEN, Emax=499, Emin=-499)


def text(d):
    """The probe's result form."""
    if d.is_nan():
        return "NaN"
    if d.is_infinite():
        return "-Inf" if d < 0 else "+Inf"
    if d == 0:
        return "0"
    d = CTX.plus(d)
    sign, digits, _ = d.as_tuple()
    digits = "".join(map(str, digits)).ljust(12, "0")
    return ("-" if sign else "") + digits[0] + "." + digits[1:12] + "E" + str(d.adjusted())


OPS = {
    "add": lambda a, b: CTX.add(a, b),
    "sub": lambda a, b: CTX.subtract(a, b),
    "mul": lambda a, b: CTX.multiply(a, b),
    "div": lambda a, b: CTX.divide(a, b),
    "sqrt": lambda a: CTX.sqrt(a),
}

# (input line, status) computed with Python; the status is the calculator's.
COMPUTED = [
    ("add 1 2", 0),
    ("add 1.5 -2.25E-3", 0),
    ("add 0.1 0.2", 0),
    ("sub 5 5", 0),
    ("mul -1.5 1E-5", 0),
    ("mul 123456789012 123", 1),
    ("div 1 3", 1),
    ("div 2 3", 1),
    ("div -7 8", 0),
    ("sqrt 4", 0),
    ("sqrt 10", 1),
    ("sqrt 2E-10", 1),
    ("add 1.000000000005 0", 0),         # the operand rounds to even as a literal
    ("add 1.00000000001 4.995E-12", 1),  # one rounding of the exact sum
    ("  add   2\t 2  ", 0),              # spaces and tabs between words
]

# (input line, answer) that the calculator defines differently from Python.
WRITTEN = [
    ("mul 9.99999999999E499 10", "9.99999999999E499 0"),  # saturates
    ("div 1E-499 10", "0 0"),                              # flushes
    ("div 1 0", "+Inf 4"),
    ("div -1 0", "-Inf 4"),
    ("div 0 0", "NaN 5"),
    ("mul Inf 0", "NaN 6"),
    ("div Inf -Inf", "NaN 7"),
    ("sqrt -4", "NaN 8"),
    ("sub 5 Inf", "-Inf 0"),
    ("add Inf -Inf", "NaN 0"),
    ("add NaN 1", "NaN 0"),
    ("parse 0.1234567890125000001", "1.23456789013E-1 1"),
    ("parse 0.1234567890125", "1.23456789012E-1 0"),
    ("parse 1.2.3", "NaN 20"),
    ("parse -", "NaN 21"),
    ("parse 1E50000", "NaN 19"),
    ("parse E5", "0 0"),
    ("parse 12.5\u00b0", "NaN 22"),
    ("parse 10\u00b030\u203215.5\u2033", "1.05043055556E1 1"),
    ("parse Infinity", "+Inf 22"),
    ("parse -Inf", "-Inf 0"),
    ("parse \u22122.5E\u22123", "-2.50000000000E-3 0"),
    # Lines the tool cannot read; it answers "error" and goes on.
    ("", "error"),
    ("frobnicate 1 2", "error"),
    ("add 1", "error"),
    ("add 1 2 3", "error"),
    ("add 1 x", "error"),
    ("add 1.2.3 4", "error"),
    ("sqrt", "error"),
    ("parse", "error"),
    ("ADD 1 2", "error"),
    ("add 3 4", "7.00000000000E0 0"),
]


def main():
    lines, answers = [], []
    for line, status in COMPUTED:
        words = line.split()
        result = OPS[words[0]](*(CTX.plus(Decimal(w)) for w in words[1:]))
        lines.append(line)
        answers.append(f"{text(result)} {status}")
    for line, answer in WRITTEN:
        lines.append(line)
        answers.append(answer)
    with open("probe_input.txt", "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    with open("probe_expected.txt", "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(answers) + "\n")


if __name__ == "__main__":
    main()
