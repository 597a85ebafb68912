#!/usr/bin/env python3
"""Writes the seed corpora of the libFuzzer targets (cmake/QvFuzz.cmake) that have no
corpus elsewhere in the tree: small valid inputs of each reader, from which the fuzzer
mutates. With the path of a qveval build as its argument it also writes the app files of
every built-in app, as a first start makes them.

    python3 tools/gen_fuzz_corpus.py [build/asan/tools/qveval/qveval]
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def corpus(folder, name):
    path = os.path.join(ROOT, folder, "tests", "fuzz", "corpus", name)
    os.makedirs(path, exist_ok=True)
    return path


def write(folder, name, seeds):
    path = corpus(folder, name)
    for seed_name, data in seeds.items():
        with open(os.path.join(path, seed_name), "wb") as f:
            f.write(data)


def utf16z(text):
    return text.encode("utf-16-le") + b"\0\0"


def packed(digits, exponent, negative=False):
    """A packed cell: 12 BCD digits (leading first), sign nibble, 12-bit exponent."""
    d = (digits + "0" * 12)[:12]
    high = (9 if negative else 0) << 28
    for i in range(7):
        high |= int(d[i]) << (24 - 4 * i)
    low = exponent & 0xFFF
    for i in range(5):
        low |= int(d[7 + i]) << (28 - 4 * i)
    return struct.pack("<II", low, high)


def downloaded_texts():
    # Languages L, texts N, L row numbers, N texts per row.
    one = struct.pack("<III", 1, 2, 0) + utf16z("Yes") + utf16z("No")
    two = struct.pack("<IIII", 2, 1, 1, 0) + utf16z("Ja") + utf16z("Oui")
    return {"one_language": one, "two_languages": two}


def matrix_file():
    real = bytes([4, 0, 0, 0]) + struct.pack("<iii", 2, 2, 2)
    real += packed("1", 0) + packed("25", -1) + packed("3", 2, True) + bytes(8)
    vector = bytes([4, 0, 0, 0]) + struct.pack("<iii", 1, 1, 3) + packed("7", 0) * 3
    return {"real_2x2": real, "vector_3": vector}


def view_state():
    identity = struct.pack("<ii", 0, 1)
    chooser = struct.pack("<iii", -1, 2, 5) + bytes(12)
    num = bytearray(152 + 2 * 4)
    struct.pack_into("<ii", num, 0, 0, 2)
    num[8] = 1
    struct.pack_into("<iii", num, 140, 2, 4, 0)
    num[148] = 1
    num[150:158] = "1+2\0".encode("utf-16-le")
    snapshot = bytearray(216 + 2 * 3)
    struct.pack_into("<ii", snapshot, 0, 3, 2)
    struct.pack_into("<ii", snapshot, 52, 1, 3)
    snapshot[212:218] = "x2\0".encode("utf-16-le")
    return {"identity": identity, "chooser": chooser, "numeric_view": bytes(num),
            "snapshot": bytes(snapshot)}


def object_head():
    # Payload bytes as after the 6-byte packet head: type, name length, index, 0, name, body.
    name = "Trig".encode("utf-16-le")
    by_bytes = bytes(6) + bytes([2, len(name), 0, 0]) + name + bytes([0, 0, 0, 1, 9, 0, 0, 0])
    by_units = bytes(6) + bytes([5, 4, 0, 0]) + name + "note".encode("utf-16-le")
    return {"by_bytes": by_bytes, "by_units": by_units}


def stream_report():
    type_report = bytearray(64)
    type_report[3] = 8
    status = bytearray(0xA0 + i for i in range(64))
    status[3] = 4
    for c, ident in enumerate([134, 940, 1271, 0]):
        status[5 + 2 * c] = (status[5 + 2 * c] & 0xF0) | ((ident >> 8) & 0x0F)
        status[6 + 2 * c] = ident & 0xFF
    return {"identify": bytes(type_report) + bytes(status)}


def listing():
    return {"versions": b"QVSetup_2.1.2.exe\nQVSetup_2.1.4.exe\nreadme.txt\nQVSetup_3.0.exe",
            "none_newer": b"QVSetup_1.0.exe\n..\n/etc/passwd"}


def skin():
    text = ("picture=pic.bmp\nsize=40,30\nscreen=2,2,30,20\nborder=0 0 39 0 39 29\n"
            "screenfore=0000FF\nscreenback=c0FFee\nkey=\"5\",40,1,1,10,10\n"
            "key=1,30,20,10,5 {13 27 -5},9,9\nindic=4,30,0,8,6\n")
    # A 2 x 2 plain bitmap of 24 bits, rows padded to 4 bytes.
    pixels = bytes([0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0])
    info = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    head = b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return {"skin_text": b"\x01" + text.encode(), "plain_bmp": b"\x00" + head + info + pixels}


def app_files(qveval):
    with tempfile.TemporaryDirectory() as root:
        env = dict(os.environ, XDG_CONFIG_HOME=root, XDG_RUNTIME_DIR=root)
        subprocess.run([qveval, root], input=b"", env=env, check=True, capture_output=True)
        folder = os.path.join(root, "QVTavrin")
        out = corpus("apps/all", "app_file")
        for name in sorted(os.listdir(folder)):
            if name.endswith(".qvapp"):
                seed = name.lstrip("&").replace(" ", "_")
                shutil.copy(os.path.join(folder, name), os.path.join(out, seed))


def main():
    write("platform", "downloaded_texts", downloaded_texts())
    write("system", "matrix_file", matrix_file())
    write("system", "view_state", view_state())
    write("link", "object_head", object_head())
    write("apps/streamer", "stream_report", stream_report())
    write("updater", "listing", listing())
    write("host/window", "skin", skin())
    if len(sys.argv) > 1:
        app_files(sys.argv[1])


if __name__ == "__main__":
    main()
