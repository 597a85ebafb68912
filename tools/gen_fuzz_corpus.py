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


def link_packet():
    # [mode][k - 1][k piece sizes][bytes]: mode 0 is the socket (a size byte s gives a piece of
    # 1 + (s & 0x7F) bytes, s & 0x80 a pause of the packet gap first), mode 1 is USB (a size
    # byte s gives an input report of 1 + s % 65 bytes).
    def length(command, payload):
        return bytes([command, 1]) + struct.pack(">I", len(payload)) + payload

    def obj(command, kind, name, index, body, units=False):
        text = name.encode("utf-16-le")
        count = len(name) if units else len(text)
        return length(command, bytes([kind, count, index, 0]) + text + body)

    def reader(name):
        with open(os.path.join(ROOT, "language", "tests", "data", "reader", name), "rb") as f:
            return f.read()

    # Mode 2: the calculator thread is busy, so the serving thread reads what arrives.
    def socket(data, sizes=(0x7F,), mode=0):
        return bytes([mode, len(sizes) - 1]) + bytes(sizes) + data

    def usb(packet):
        # Reports of 63 payload bytes, the partner's last one marked 0xFF.
        out = b""
        pieces = [packet[i:i + 63] for i in range(0, len(packet), 63)] or [b""]
        for i, piece in enumerate(pieces):
            seq = 0xFF if i == len(pieces) - 1 else 1 + i
            out += (bytes([1, seq]) + piece).ljust(65, b"\0")
        return bytes([1, 0, 64]) + out

    program = "EXPORT F()\nBEGIN\nRETURN 1;\nEND;\n".encode("utf-16-le")
    packets = {
        "identity": bytes([250]),
        "ping": bytes([255]),
        "hello": bytes([254]),
        "settings": bytes([237, 4]),
        "start_app": bytes([240, 3]),
        "keys": bytes([1, 42, 43, 30]),
        "reset_app": bytes([239]),
        "directory": bytes([249]),
        "directory_end": length(249, b"") + bytes([0, 0, 0, 0]),
        "text_dump": bytes([251]),
        "screen_dump": bytes([252]),
        "text": length(238, "1+2".encode("utf-16-le")),
        "input_stream": length(236, bytes([237, 2, 238, 3]) + b"1+2" + bytes([30, 251])),
        "name": obj(244, 0, "Calc", 0, b"", units=True),
        "object_real": obj(247, 10, "", 1, reader("real_one.bin")),
        "object_list": obj(247, 3, "", 2, reader("list_1_2.bin")),
        "object_matrix": obj(247, 4, "", 1, reader("matrix.bin")),
        "object_complex": obj(247, 9, "", 3, reader("complex.bin")),
        "object_note": obj(247, 5, "N1", 0, "text".encode("utf-16-le")),
        "object_program": obj(247, 6, "P1", 0, program),
        "request_real": obj(248, 10, "", 1, b""),
        "request_note": obj(248, 5, "N1", 0, b""),
        "delete_note": obj(235, 5, "N1", 0, b"", units=True),
        # Texts downloaded: one language of two texts, then the second text replaced.
        "all_strings": length(246, downloaded_texts()["one_language"]),
        "one_string": length(245, struct.pack("<II", 0, 1) + utf16z("Ja")),
        "busy": length(253, bytes([248])),
        # The largest payload a head may announce, and one byte beyond it: the first waits
        # for its bytes, the second is refused at its head.
        "largest_payload": bytes([238, 1]) + struct.pack(">I", 16 << 20) + bytes(64),
        "beyond_largest": bytes([238, 1]) + struct.pack(">I", (16 << 20) + 1) + bytes([42]),
        "incompatible": bytes([238, 2, 0, 0, 0, 2, 42, 43]),
        "cut": length(247, bytes([5, 4, 0, 0]) + "N1".encode("utf-16-le") + bytes(40))[:30],
    }
    seeds = {"socket_" + name: socket(data) for name, data in packets.items()}
    for name in ("identity", "settings", "directory", "object_note", "request_real", "cut",
                 "largest_payload"):
        seeds["usb_" + name] = usb(packets[name])
    # One note in pieces of 1, 3 and 7 bytes with a pause before the second, then a ping.
    seeds["socket_pieces"] = socket(packets["object_note"] + packets["ping"], (0, 0x82, 6))
    # A packet left unfinished until the gap, then a ping that is read as new.
    seeds["socket_gap"] = socket(packets["cut"][:10] + packets["ping"], (9, 0x80))
    # A long line marked in copy mode (key 79), taken by ENTER (50), then a text dump that
    # repaints it.
    seeds["socket_marks_after_enter"] = socket(length(238, ("7" * 40).encode("utf-16-le")) +
                                               length(236, bytes([79, 50, 251])))
    seeds["socket_strings"] = socket(packets["all_strings"] + packets["one_string"])
    sequence = (packets["identity"] + packets["object_real"] + packets["request_real"] +
                packets["directory"] + packets["delete_note"] + packets["ping"])
    seeds["socket_sequence"] = socket(sequence)
    # While the calculator is busy: answered at once, kept for it, or told busy.
    for name in ("identity", "ping", "keys", "object_real", "request_real", "directory",
                 "text_dump", "screen_dump"):
        seeds["busy_" + name] = socket(packets[name], mode=2)
    seeds["busy_sequence"] = socket(sequence, mode=2)
    # The calculator comes back after the paused second piece.
    seeds["busy_sequence_calculator_between"] = socket(sequence, (5, 0x85), mode=2)
    return seeds


def hid_descriptor():
    # The first byte chooses where the target cuts the descriptor for its prefix check.
    def seed(items):
        return bytes([0x0B] + items)

    return {
        # Vendor page, report id 1, 64 bytes in and out.
        "numbered_64_64": seed([0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x01, 0x75, 0x08,
                                0x95, 0x40, 0x81, 0x02, 0x95, 0x40, 0x91, 0x02, 0xC0]),
        "bare_8_32": seed([0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x08, 0x81,
                           0x02, 0x95, 0x20, 0x91, 0x02, 0xC0]),
        "two_ids_push_pop": seed([0x85, 0x01, 0x75, 0x08, 0x95, 0x04, 0x81, 0x02, 0xA4, 0x75, 0x10,
                                  0x85, 0x02, 0x95, 0x04, 0x81, 0x02, 0xB4, 0x95, 0x02, 0x91,
                                  0x02]),
        "long_item": seed([0xFE, 0x02, 0x00, 0xAA, 0xBB, 0x75, 0x08, 0x95, 0x02, 0x81, 0x02]),
        "four_byte_items": seed([0x77, 0x08, 0, 0, 0, 0x97, 0x40, 0, 0, 0, 0x83, 0x02, 0, 0, 0]),
    }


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
    write("link", "link_packet", link_packet())
    write("link", "hid_descriptor", hid_descriptor())
    write("apps/streamer", "stream_report", stream_report())
    write("updater", "listing", listing())
    write("host/window", "skin", skin())
    if len(sys.argv) > 1:
        app_files(sys.argv[1])


if __name__ == "__main__":
    main()
