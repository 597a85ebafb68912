#!/usr/bin/env python3
"""Write the object reader's test corpus: stored-form byte files built by hand from the
format (independently of the C++ writer) and an index of what reading each must give.

  same     reads to an object that writes back to exactly these bytes
  valid    reads to an object (the written form may differ, e.g. a vector row word 0)
  none     reads as the missing-object marker
  invalid  reads as error 55 ("ER: Invalid object")

Usage: tools/gen_reader_corpus.py language/tests/data/reader
"""

import os
import struct
import sys

WORD = struct.pack("<I", 1)  # a non-zero child word


def held(child):
    """A child as its container writes it: its count byte says one holder."""
    return child[:2] + b"\x01" + child[3:]


def header(t, flags, refs, extra):
    return bytes([t, flags, refs, extra])


def real(digits, exp=0, kind=1, flags=1):
    """A real: digits is the 15-nibble BCD mantissa text (leading digit first)."""
    mant = int(digits.ljust(15, "0"), 16)
    return header(0, flags, 0, kind & 0xFF) + struct.pack("<iQ", exp, mant)


def text(s):
    return b"".join(struct.pack("<H", ord(c)) for c in s) + b"\0\0"


def string(s):
    return header(2, 1, 0, 0) + struct.pack("<H", len(s)) + text(s)


def items(t, children):
    body = header(t, 1, 0, 0) + struct.pack("<HH", len(children), 0) + WORD * len(children)
    return body + b"".join(held(c) for c in reversed(children))


def call(name, args, aux=None, flags=1):
    body = header(8, flags, 0, len(args)) + (WORD if aux else b"\0" * 4)
    body += (WORD if name is not None else b"\0" * 4) + WORD * len(args)
    if aux:
        body += held(aux)
    if name is not None:
        body += text(name)
    return body + b"".join(held(a) for a in reversed(args))


def ident(name, prefix=""):
    return header(7, 1, 0, len(prefix)) + bytes([len(name), 0]) + text(prefix) + text(name)


def unit(value, triples, name=""):
    flat = bytes(b for t in triples for b in t)
    return (header(9, 1, 0, len(name)) + WORD + bytes([len(flat), 0]) + text(name) + flat + held(value))


def matrix(kind, rows, cols, cells, flags=1):
    body = header(4, flags, 0, 0) + struct.pack("<iii", kind, rows, cols)
    return body + b"".join(struct.pack("<II", lo, hi) for lo, hi in cells)


ONE = real("1")
TWO = real("2")
PACKED_ONE = (0, 0x01000000)
PACKED_ZERO = (0, 0)

CASES = {
    "real_one": ("same", ONE),
    "real_negative_dms": ("same", real("15", -1, kind=-1, flags=3)),
    "integer": ("same", header(1, 1, 0, 0x2A) + bytes([0, 0, 0, 0x80])),
    "string": ("same", string('a"b')),
    "string_empty": ("same", string("")),
    "complex": ("same", header(3, 5, 0, 1) + struct.pack("<iQ", 0, 3 << 56) + real("4")),
    "matrix": ("same", matrix(2, 2, 2, [PACKED_ONE, PACKED_ZERO, PACKED_ZERO, PACKED_ONE])),
    "matrix_complex_vector": ("same", matrix(1, 1, 1, [PACKED_ONE, PACKED_ONE], flags=0x11)),
    "vector_row_word_zero": ("valid", matrix(1, 0, 2, [PACKED_ONE, PACKED_ZERO])),
    "error": ("same", header(5, 1, 0, 57)),
    "list_1_2": ("same", items(6, [ONE, TWO])),
    "list_empty": ("same", items(6, [])),
    "program": ("same", items(10, [call("SIN", [ONE]), string("x")])),
    "identifier": ("same", ident("Var", "App")),
    "call_sin": ("same", call("SIN", [ONE])),
    "call_named": ("same", call(None, [ONE, TWO], aux=ident("F"))),
    "call_keyword_row": ("same", call("END", [])),
    # A call whose name no row carries has no record: it is called by its auxiliary
    # identifier, so without one there is nothing to call or print.
    "call_unknown_name": ("invalid", call("NOSUCH", [ONE])),
    "call_unknown_name_with_identifier": ("valid", call("NOSUCH", [ONE], aux=ident("NOSUCH"))),
    "call_record_and_identifier": ("same", call("SIN", [ONE], aux=ident("S"))),
    "store_call": ("same", call("A", [], flags=3)),
    "unit": ("same", unit(real("98", -1), [(0xFF, 3, 1), (0xFF, 1, 0xFE)], "m")),
    "user_function": ("same", header(11, 5, 0, 1) + WORD + text("F") + text("X") + text("note")
                      + held(call("+", [ident("X"), ONE]))),
    "nested": ("same", items(6, [items(6, [items(6, [ONE])]), call("+", [ONE, items(6, [TWO])])])),
    "marker": ("none", b"\xff" * 4),
    "marker_then_more": ("invalid", b"\xff" * 4 + ONE),
    "type_12": ("invalid", header(12, 1, 0, 0)),
    "truncated_string": ("invalid", string("abcdef")[:-6]),
    "truncated_real": ("invalid", ONE[:12]),
    "list_1000_items": ("invalid", header(6, 1, 0, 0) + struct.pack("<HH", 1000, 0) + WORD * 1000
                        + ONE * 1000),
    "list_missing_item": ("invalid", items(6, [ONE, TWO])[:-16]),
    "deep_nesting": ("invalid", (header(6, 1, 0, 0) + struct.pack("<HH", 1, 0) + WORD) * 2000 + ONE),
    "unit_index_165": ("invalid", unit(ONE, [(0xFF, 165, 1)])),
    "unit_prefix_20": ("invalid", unit(ONE, [(20, 3, 1)])),
    "unit_power_0": ("invalid", unit(ONE, [(0xFF, 3, 0)])),
    "unit_of_unit": ("invalid", unit(unit(ONE, [(0xFF, 3, 1)]), [(0xFF, 3, 1)])),
    "sin_two_args": ("invalid", call("SIN", [ONE, TWO])),
    "name_32_units": ("invalid", call("N" * 32, [])),
    "name_unterminated": ("invalid", call("SIN", [])[:-2]),
    "identifier_unterminated": ("invalid", ident("AB")[:-2] + b"A\0"),
    "bad_bcd_digit": ("invalid", header(0, 1, 0, 1) + struct.pack("<iQ", 0, 0x0A00000000000000)),
    "bad_kind": ("invalid", header(0, 1, 0, 7) + struct.pack("<iQ", 0, 1 << 56)),
    "matrix_huge": ("invalid", matrix(2, 65536, 65536, [])),
    "matrix_bad_cell": ("invalid", matrix(1, 1, 1, [(0xA000, 0)])),
    "error_code_66": ("invalid", header(5, 1, 0, 66)),
    "store_flag_without_word": ("invalid", call("A", [], flags=5)),
    "call_without_name": ("invalid", call(None, [])),
    "call_real_as_name": ("invalid", call(None, [ONE], aux=TWO)),
    "call_list_as_name": ("invalid", call(None, [], aux=items(6, [ONE]))),
    # Reals and cells that break the number invariants.
    "real_leading_digit_zero": ("invalid", real("01")),
    "real_negative_zero": ("invalid", real("0", kind=-1)),
    "real_zero_kind_3": ("invalid", real("0", kind=3)),
    "real_zero_with_exponent": ("invalid", real("0", 7)),
    "real_exponent_500": ("invalid", real("1", 500)),
    "real_exponent_minus_500": ("invalid", real("1", -500)),
    "real_exponent_49999": ("invalid", real("1", 49999)),
    "real_exponent_499": ("same", real("999999999999", 499)),
    "real_kind_3": ("same", real("25", kind=3)),
    "real_infinity": ("same", real("999999999999999", 49999, kind=2)),
    "real_nan": ("same", real("0", kind=0)),
    "complex_bad_imaginary": ("invalid", header(3, 1, 0, 1) + struct.pack("<iQ", 0, 1 << 56)
                              + real("0", kind=-1)),
    "matrix_cell_leading_zero": ("invalid", matrix(2, 1, 1, [(0, 0x00100000)])),
    "matrix_cell_negative_zero": ("invalid", matrix(2, 1, 1, [(0, 0x90000000)])),
    "matrix_cell_exponent_500": ("invalid", matrix(2, 1, 1, [(0x1F4, 0x01000000)])),
    "matrix_cell_zero_with_exponent": ("invalid", matrix(2, 1, 1, [(1, 0)])),
    "unit_of_bad_real": ("invalid", unit(real("01"), [(0xFF, 3, 1)])),
    "ufn_string_runs_out": ("invalid", header(11, 1, 0, 2) + WORD + text("F") + text("X")),
}


# Files found by an outside fuzzing trial that made the calculator crash when the variable
# was used, kept byte for byte as named regression inputs.
REGRESSIONS = {
    "regression_l1_call_without_name":
        "060000000100000001000000080000000000000000000000",
    "regression_l1_leading_digit_zero":
        "06000000010000000100000000000001000000000100000000000000",
    "regression_m0_bad_cells":
        "04000000020000000100000002000000ffffffffffffffff00a00000000000a0",
}
for _name, _hex in REGRESSIONS.items():
    CASES[_name] = ("invalid", bytes.fromhex(_hex))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "cases.txt"), "w") as index:
        for name, (expect, data) in CASES.items():
            with open(os.path.join(out, name + ".bin"), "wb") as f:
                f.write(data)
            index.write("%s %s\n" % (name, expect))


if __name__ == "__main__":
    main()
