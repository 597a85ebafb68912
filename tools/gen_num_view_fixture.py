#!/usr/bin/python3
"""Expected rows of the numeric view's table: row values start + i*step and zoom sequences,
worked with Python's decimal module at twelve significant digits (each product and sum
rounded once, half to even as the system rounds). Writes graphing/tests/data/num_view_rows.txt."""
import decimal
import pathlib
from decimal import Decimal as D

ctx = decimal.Context(prec=12, rounding=decimal.ROUND_HALF_EVEN)


def row(start, step, index):
    return ctx.add(start, ctx.multiply(D(index), step))


# (name, start, step, zoom, cursor row, operations)
CASES = [
    ("tenths", "0", "0.1", "4", 0, ""),
    ("quarters", "-1.5", "0.25", "4", 0, ""),
    ("sevenths", "0.333333333333", "0.142857142857", "4", 0, ""),
    ("large", "10000000000", "0.37", "4", 0, ""),
    ("in_row3", "0", "0.1", "4", 3, "in"),
    ("in_undo", "0", "0.1", "4", 3, "in undo"),
    ("in_in_out", "0", "0.1", "4", 5, "in in out"),
    ("out_row2", "2", "0.3", "3", 2, "out"),
    ("in_thirds", "1", "1", "3", 4, "in in"),
    ("undo_twice", "0", "0.1", "4", 3, "in undo undo"),
]


def run(start, step, zoom, cursor, ops):
    start, step, zoom = D(start), D(step), D(zoom)
    offset = 0
    prev_start = prev_step = None
    for op in ops.split():
        if op == "undo":
            top = row(start, step, offset)
            start, prev_start = prev_start, top
            step, prev_step = prev_step, step
            offset = 0
            continue
        top = row(start, step, offset)
        at_cursor = row(start, step, offset + cursor)
        prev_start, prev_step = top, step
        step = ctx.divide(step, zoom) if op == "in" else ctx.multiply(step, zoom)
        start = at_cursor
        offset = -cursor
    return step, [row(start, step, offset + i) for i in range(6)]


def fmt(d):
    return format(ctx.plus(d).normalize(), "E") if d != 0 else "0"


lines = ["# name start step zoom cursor ops | step | rows 0-5 (expected)"]
for name, start, step, zoom, cursor, ops in CASES:
    s, rows = run(start, step, zoom, cursor, ops)
    lines.append(" ".join([name, start, step, zoom, str(cursor), ops.replace(" ", ",") or "-",
                           "|", fmt(s), "|"] + [fmt(r) for r in rows]))
out = pathlib.Path(__file__).resolve().parent.parent / "graphing/tests/data/num_view_rows.txt"
out.write_text("\n".join(lines) + "\n")
