#!/usr/bin/env python3
"""Writes the calc.settings fixtures of the system tests from the file layout
alone (Python's struct), independently of the C++ writer:
    python3 tools/gen_settings_corpus.py
The files land in settings_corpus/ beside this script."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "system", "tests", "data", "settings_corpus")


def default_block():
    b = bytearray(1144)
    struct.pack_into("<I", b, 0, 60)
    b[4] = b[5] = 1
    struct.pack_into("<I", b, 24, 4)       # digits
    struct.pack_into("<I", b, 28, 1)       # language
    b[452] = 1                              # textbook display
    struct.pack_into("<I", b, 972, 2)      # font
    struct.pack_into("<i", b, 1040, -1)
    struct.pack_into("<i", b, 1048, -1)
    b[1055] = 255
    return b


def chunk(data):
    return struct.pack("<I", len(data)) + data


def text(s, terminated=True):
    return s.encode("utf-16-le") + (b"\0\0" if terminated else b"")


def order(names):
    return b"".join(text(n) for n in names) + b"\0\0"


def real(kind, exp, mant):
    # Stored real: type 0, flags 1 (heap), count byte 1, kind; exponent; BCD mantissa.
    return struct.pack("<BBBbiQ", 0, 1, 1, kind, exp, mant)


ONE_AND_HALF = real(1, 0, 0x0150000000000000)
MINUS_TWO = real(-1, 0, 0x0200000000000000)
FORTY_TWO = real(1, 1, 0x0420000000000000)


def valid_file():
    b = default_block()
    struct.pack_into("<I", b, 24, 7)                    # digits 7
    struct.pack_into("<I", b, 444, 2)                   # two app names
    struct.pack_into("<I", b, 456, 2)                   # two history results
    struct.pack_into("<II", b, 460, 0x80000001, 0x7)    # their flag words
    name = text("Tavrin")
    b[976:976 + len(name)] = name
    body = chunk(text("&Function")) + chunk(text("MyApp"))
    body += chunk(ONE_AND_HALF) + chunk(MINUS_TWO)
    body += chunk(struct.pack("<ii", -1, 1) + b"\x05\x00\x00\x00")  # view: Home Modes, 4 more bytes
    body += chunk(text("1+2"))                                       # home edit text
    body += chunk(text("SIN(1)")) + chunk(b"") + chunk(text("")) + chunk(b"")
    body += chunk(b"")                                               # clipboard
    body += chunk(FORTY_TWO)                                         # Ans
    body += chunk(order(["P1", "Beta"])) + chunk(order([]))
    return bytes(b) + body


def main():
    os.makedirs(HERE, exist_ok=True)
    valid = valid_file()
    files = {}
    files["valid.bin"] = valid
    foreign = bytearray(valid)
    struct.pack_into("<I", foreign, 0, 59)
    files["foreign_version.bin"] = bytes(foreign)
    files["short_block.bin"] = valid[:600]
    files["block_only.bin"] = valid[:1144]
    files["cut_in_history.bin"] = valid[:1144 + 24 + 30 + 4 + 9]
    huge = bytearray(valid)
    struct.pack_into("<II", huge, 444, 0xFFFFFFFF, 0)
    struct.pack_into("<I", huge, 456, 0xFFFFFFFF)
    files["huge_counts.bin"] = bytes(huge)
    files["huge_chunk_length.bin"] = valid[:1144] + struct.pack("<I", 0xFFFFFFF0) + b"abc"
    fields = bytearray(valid)
    struct.pack_into("<IIII", fields, 16, 9, 77, 200, 99)  # angle, format, digits, language
    struct.pack_into("<I", fields, 972, 9)                 # font
    struct.pack_into("<I", fields, 8, 5)                   # decimal mark
    fields[976:1040] = b"\x41\x00" * 32                    # name without terminator
    files["bad_fields.bin"] = bytes(fields)
    objs = default_block()
    struct.pack_into("<I", objs, 456, 3)
    struct.pack_into("<III", objs, 460, 11, 22, 33)
    body = chunk(b"\x06\x01\x01\x00\xff\xff\x00\x00")        # a list claiming 65535 items
    body += chunk(MINUS_TWO)
    body += chunk(ONE_AND_HALF + b"\x00")                     # a trailing byte
    body += chunk(b"\x01\x00\x00")                            # view state too short
    body += chunk(b"\x41\x00\x42")                            # odd-length edit text
    body += chunk(text("AB", terminated=False))               # unterminated last line
    body += chunk(b"\x41\x00\x00\x00\x42\x00\x00\x00") + chunk(b"") + chunk(b"")
    body += chunk(b"\x07")                                    # clipboard: opaque
    body += chunk(b"\x00\x00\x00")                            # Ans cut short
    body += chunk(text("P1", terminated=False))               # order without its zeros
    body += chunk(order(["N"]) + b"\x41\x00")                 # bytes after the order
    body += chunk(b"extra chunk")
    files["bad_objects_and_texts.bin"] = bytes(objs) + body
    for name, data in files.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
