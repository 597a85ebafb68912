#!/usr/bin/env python3
"""Compiles the text-art glyph sources of toolkit/fonts/ into toolkit/font_data.cpp.

Sources (one glyph each):
    == <char or U+XXXX> <advance> <top row> [L=<large advance>]
    ..#..        art rows: '#' ink, column 0 at the pen, the first row at <top row>
small.txt holds the small font (12-pixel lines, baseline offset 10). The large
font (16-pixel lines, baseline offset 13) takes every glyph of large.txt as
drawn there and derives the others from the small glyphs: rows 2, 7 and 10 of
the small line and the inner column with the least ink are doubled (see
derive_large).
compose.txt builds accented letters from a base glyph and an accent (see
compose); blocks.txt lists the character blocks of the palette.

Run from the repository root:  python3 tools/gen_fonts.py

The Chinese glyphs come from a bitmap font in the PCF format (WenQuanYi Bitmap
Song, see toolkit/fonts/LICENSE-wenquanyi.md) and are converted at build time
into a supplement font per screen font, which the glyph lookup consults for
characters the drawn fonts lack:

    gen_fonts.py --cjk OUT.cpp SMALL.pcf LARGE.pcf [TEXT.tsv...]

It takes every GB 2312 hanzi, the CJK punctuation (U+3000-303F), the full-width
forms (U+FF00-FFEF) and every other non-ASCII character of the given text
files, as far as the PCF font has them.
"""
import os
import sys

import pcf_reader

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONTS = os.path.join(ROOT, "toolkit", "fonts")
OUT = os.path.join(ROOT, "toolkit", "font_data.cpp")

# name, line height, baseline, metric bytes 2-5, default index bits
SMALL = dict(name="Small", line=12, base=10, metrics=(21, 12, -2, -2), bits=11)
LARGE = dict(name="Large", line=16, base=13, metrics=(43, 21, -14, -5), bits=12)


def parse_char(tok):
    if tok.upper().startswith("U+"):
        return int(tok[2:], 16)
    if len(tok) != 1:
        sys.exit("bad character token: %r" % tok)
    return ord(tok)


def parse(path):
    """-> {code: (advance, ink set of (col, row) in line coordinates, large advance or None)}"""
    glyphs = {}
    cur = None
    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if line.startswith("=="):
                parts = line.split()
                code = parse_char(parts[1])
                adv, top = int(parts[2]), int(parts[3])
                ladv = None
                for extra in parts[4:]:
                    if extra.startswith("L="):
                        ladv = int(extra[2:])
                if code in glyphs:
                    sys.exit("%s:%d: glyph U+%04X twice" % (path, lineno, code))
                cur = [code, adv, top, [], ladv]
                glyphs[code] = cur
                continue
            if line.startswith("#!") or (line.startswith("//")):
                continue
            if not line.strip():
                cur = None
                continue
            if cur is None:
                sys.exit("%s:%d: art row outside a glyph" % (path, lineno))
            cur[3].append(line)
    out = {}
    for code, adv, top, rows, ladv in glyphs.values():
        ink = set()
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch == "#":
                    ink.add((i, top + j))
        out[code] = (adv, ink, ladv)
    return out


# Accents over small letters (bottom row on row 1), over capitals (row 0, one
# row high) and the cedilla (rows 10-11).
ACCENTS = {
    "grave": (["#.", ".#"], ["##."]),
    "acute": ([".#", "#."], [".##"]),
    "circumflex": ([".#.", "#.#"], [".#."]),
    "tilde": ([".#.#", "#.#."], ["####"]),
    "diaeresis": (["#.#"], ["#.#"]),
    "ring": ([".#.", "#.#", ".#."], [".#."]),
}
CEDILLA = [".#", "#."]


def compose(glyphs, path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("//"):
                continue
            code_tok, base_tok, accent = line.split()
            code, base = parse_char(code_tok), parse_char(base_tok)
            adv, ink, ladv = glyphs[base]
            xs = [c for c, _ in ink]
            x0, w = min(xs), max(xs) - min(xs) + 1
            capital = min(r for _, r in ink) <= 1
            if accent == "cedilla":
                art, bottom = CEDILLA, 11
            else:
                small, cap = ACCENTS[accent]
                art, bottom = (cap, 0) if capital else (small, max(1, len(small) - 1))
            aw = len(art[0])
            ax = x0 + (w - aw) // 2
            top = bottom - len(art) + 1
            out = set(ink)
            for j, row in enumerate(art):
                for i, ch in enumerate(row):
                    if ch == "#":
                        out.add((ax + i, top + j))
            glyphs[code] = (adv, out, ladv)


# Small line row -> large line rows.
ROW_MAP = {0: [1], 1: [2], 2: [3, 4], 3: [5], 4: [6], 5: [7], 6: [8], 7: [9, 10], 8: [11],
           9: [12], 10: [13, 14], 11: [15]}


def derive_large(adv, ink, ladv):
    if not ink:
        return (ladv if ladv is not None else adv + 1), ink
    xs = [c for c, _ in ink]
    x0, x1 = min(xs), max(xs)
    w = x1 - x0 + 1
    # Widen through the columns with the least ink (ties: nearest the middle),
    # so that stems keep their one-pixel width.
    inner = list(range(x0 + 1, x1)) if w >= 4 else list(range(x0, x1 + 1))
    mid = (x0 + x1) / 2
    ranked = sorted(inner, key=lambda c: (sum(1 for cc, _ in ink if cc == c), abs(c - mid), c))
    dup = set(ranked[:1 if w >= 2 else 0])
    shift = 1 if w < 7 else 0
    colmap = {}
    nx = x0 + shift
    for c in range(x0, x1 + 1):
        colmap[c] = [nx, nx + 1] if c in dup else [nx]
        nx += len(colmap[c])
    out = set()
    for c, r in ink:
        for nc in colmap[c]:
            for nr in ROW_MAP[r]:
                out.add((nc, nr))
    return (ladv if ladv is not None else adv + 1), out


def encode(adv, ink, font):
    """-> bytes of one glyph: 3-byte header then the image bits."""
    if not ink:
        w = h = 0
        xoff, yoff = 2, 0
        bits = []
    else:
        xs = [c for c, _ in ink]
        ys = [r for _, r in ink]
        x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
        w, h = x1 - x0 + 1, y1 - y0 + 1
        xoff = x0 + 2
        yoff = font["base"] + 3 - y1
        bits = [1 if (x0 + i, y0 + j) in ink else 0 for j in range(h) for i in range(w)]
    for name, v, lim in (("width", w, 31), ("height", h, 31), ("x offset", xoff, 31),
                         ("y offset", yoff, 15), ("advance", adv, 31)):
        if not 0 <= v <= lim:
            raise ValueError("%s %d out of range" % (name, v))
    header = w | (h << 5) | (xoff << 10) | (yoff << 15) | (adv << 19)
    data = bytearray([header & 0xFF, (header >> 8) & 0xFF, (header >> 16) & 0xFF])
    for k in range(0, len(bits), 8):
        byte = 0
        for i, b in enumerate(bits[k:k + 8]):
            byte |= b << (7 - i)
        data.append(byte)
    return bytes(data)


def build_pages(glyphs, font):
    """-> {high byte: (bits, index bytes, glyph bytes)}"""
    pages = {}
    for code in sorted(glyphs):
        pages.setdefault(code >> 8, []).append(code)
    result = {}
    for hi, codes in pages.items():
        data = bytearray()
        entries = [0] * 256
        for code in codes:
            adv, ink = glyphs[code]
            try:
                g = encode(adv, ink, font)
            except ValueError as e:
                sys.exit("%s font U+%04X: %s" % (font["name"], code, e))
            entries[code & 0xFF] = len(data) + 1
            data += g
        n = max(font["bits"], max(entries).bit_length())
        if n > 17:
            sys.exit("page %02X too large" % hi)
        index = bytearray(32 * 17 + 2)
        for k, e in enumerate(entries):
            bit = k * n
            v = e << (bit % 8)
            for b in range(3):
                index[bit // 8 + b] |= (v >> (8 * b)) & 0xFF
        result[hi] = (n, bytes(index[:32 * n + 2]), bytes(data))
    return result


def c_bytes(data, indent="    "):
    lines = []
    for k in range(0, len(data), 16):
        lines.append(indent + ", ".join("0x%02X" % b for b in data[k:k + 16]) + ",")
    return "\n".join(lines)


def emit_font(font, pages, out):
    tag = font["name"].lower()
    for hi, (n, index, data) in sorted(pages.items()):
        out.append("const uint8_t k_%s%02X_glyphs[] = {\n%s\n};" % (tag, hi, c_bytes(data)))
        out.append("const TGlyphPage k_%s%02X = {k_%s%02X_glyphs, %d, {\n%s\n}};" %
                   (tag, hi, tag, hi, n, c_bytes(index)))
    return tag


def main():
    small_src = parse(os.path.join(FONTS, "small.txt"))
    compose(small_src, os.path.join(FONTS, "compose.txt"))
    large_src = parse(os.path.join(FONTS, "large.txt"))
    small = {c: (a, ink) for c, (a, ink, _) in small_src.items()}
    large = {}
    for c, (a, ink, la) in small_src.items():
        large[c] = derive_large(a, ink, la)
    for c, (a, ink, _) in large_src.items():
        large[c] = (a, ink)
    blocks = []
    with open(os.path.join(FONTS, "blocks.txt")) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                a, b, i = line.split()
                blocks.append((int(a, 16), int(b, 16), int(i)))

    out = ["// Generated by tools/gen_fonts.py from toolkit/fonts/*.txt; do not edit.",
           '#include "toolkit/font.h"', "", "namespace {", ""]
    tables = []
    for font, glyphs in ((SMALL, small), (LARGE, large)):
        pages = build_pages(glyphs, font)
        tag = emit_font(font, pages, out)
        ptrs = ["&k_%s%02X" % (tag, hi) if hi in pages else "nullptr" for hi in range(256)]
        tables.append((font, ptrs))
    out.append("")
    out.append("}  // namespace")
    out.append("")
    for font, ptrs in tables:
        m = font["metrics"]
        body = ",\n    ".join(", ".join(ptrs[k:k + 8]) for k in range(0, 256, 8))
        out.append("const TFont k_font%s = {%d, %d, %d, %d, %d, %d, {\n    %s\n}};" %
                   (font["name"], font["line"], font["base"], m[0], m[1], m[2], m[3], body))
    out.append("")
    out.append("const TCharBlock k_charBlocks[] = {")
    for a, b, i in blocks:
        out.append("    {0x%04X, 0x%04X, %d}," % (a, b, i))
    out.append("};")
    out.append("const int k_charBlockCount = %d;" % len(blocks))
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    print("%d small glyphs, %d large glyphs, %d blocks -> %s" %
          (len(small), len(large), len(blocks), os.path.relpath(OUT, ROOT)))


def gb2312_hanzi():
    """Every hanzi of GB 2312 (rows 16-87), as Unicode code points."""
    codes = set()
    for row in range(16, 88):
        for cell in range(1, 95):
            try:
                ch = bytes([0xA0 + row, 0xA0 + cell]).decode("gb2312")
            except UnicodeDecodeError:
                continue
            codes.add(ord(ch))
    return codes


def wanted_codes(text_files):
    codes = gb2312_hanzi()
    codes.update(range(0x3000, 0x3040))
    codes.update(range(0xFF00, 0xFFF0))
    for path in text_files:
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            codes.update(ord(ch) for ch in f.read() if 0x80 <= ord(ch) <= 0xFFFF)
    return codes


def pcf_glyphs(path, font, codes):
    """-> {code: (advance, ink)} of the wanted codes the PCF font has, placed on the font's
    line: every baseline on one row, the font's own baseline unless the hanzi's top
    (that of U+4E2D) would then leave the line."""
    glyphs, _ascent, _descent = pcf_reader.read_pcf(path)
    found = {c: glyphs[c] for c in sorted(codes) if c in glyphs}
    top_of_baseline = max(font["base"], glyphs[0x4E2D][2])
    out = {}
    for code, (advance, left, ascent, rows) in found.items():
        top = top_of_baseline - ascent
        ink = set()
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch == "#":
                    ink.add((left + i, top + j))
        # A glyph that would leave its line, or whose ink ends too high for the glyph
        # header's y offset, is left out rather than cut.
        if any(r >= font["line"] or c < 0 for c, r in ink) or \
                (ink and max(r for _c, r in ink) < font["base"] + 3 - 15):
            continue
        out[code] = (advance, ink)
    return out


def main_cjk(args):
    if len(args) < 3:
        sys.exit("usage: gen_fonts.py --cjk OUT.cpp SMALL.pcf LARGE.pcf [TEXT.tsv...]")
    out_path, small_pcf, large_pcf, texts = args[0], args[1], args[2], args[3:]
    codes = wanted_codes(texts)
    out = ["// Chinese glyphs of the two screen fonts, converted from WenQuanYi Bitmap Song",
           "// (GPL-2 with font embedding exception, toolkit/fonts/LICENSE-wenquanyi.md).",
           "// Generated at build time by tools/gen_fonts.py --cjk; do not edit.",
           '#include "toolkit/font.h"', "", "namespace {", ""]
    records = []
    for font, pcf in ((SMALL, small_pcf), (LARGE, large_pcf)):
        cjk = dict(font, name=font["name"] + "Cjk")
        glyphs = pcf_glyphs(pcf, cjk, codes)
        pages = build_pages(glyphs, cjk)
        tag = emit_font(cjk, pages, out)
        ptrs = ["&k_%s%02X" % (tag, hi) if hi in pages else "nullptr" for hi in range(256)]
        records.append((cjk, ptrs, len(glyphs)))
    out += ["", "}  // namespace", ""]
    for font, ptrs, _n in records:
        m = font["metrics"]
        body = ",\n    ".join(", ".join(ptrs[k:k + 8]) for k in range(0, 256, 8))
        out.append("const TFont k_font%s = {%d, %d, %d, %d, %d, %d, {\n    %s\n}};" %
                   (font["name"], font["line"], font["base"], m[0], m[1], m[2], m[3], body))
    source = "\n".join(out) + "\n"
    if os.path.exists(out_path):
        with open(out_path, encoding="utf-8") as f:
            if f.read() == source:
                return
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(source)
    print("%d small and %d large Chinese glyphs -> %s" %
          (records[0][2], records[1][2], out_path))


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--cjk":
        main_cjk(sys.argv[2:])
    else:
        main()
