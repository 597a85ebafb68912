"""Reads the glyphs of an X11 bitmap font in the PCF format (Python standard library only).

    glyphs, ascent, descent = read_pcf(path)

glyphs maps a character code (the font's encoding, Unicode for ISO 10646 fonts) to
(advance, left bearing, glyph ascent, rows), where rows is a list of strings of '#' and '.'
from the top row down, column 0 at the left bearing. ascent and descent are the font's.
"""
import gzip
import struct

PCF_PROPERTIES = 1 << 0
PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8

PCF_COMPRESSED_METRICS = 0x100
PCF_BYTE_MSB = 1 << 2
PCF_BIT_MSB = 1 << 3


class PcfError(Exception):
    pass


class _Table:
    def __init__(self, data, offset):
        (self.format,) = struct.unpack_from("<I", data, offset)
        self.order = ">" if self.format & PCF_BYTE_MSB else "<"
        self.data = data
        self.pos = offset + 4

    def take(self, fmt):
        values = struct.unpack_from(self.order + fmt, self.data, self.pos)
        self.pos += struct.calcsize(self.order + fmt)
        return values


def _tables(data):
    if data[:4] != b"\x01fcp":
        raise PcfError("not a PCF file")
    (count,) = struct.unpack_from("<I", data, 4)
    tables = {}
    for k in range(count):
        kind, _fmt, _size, offset = struct.unpack_from("<IIII", data, 8 + 16 * k)
        tables[kind] = offset
    return tables


def _metrics(table):
    out = []
    if table.format & PCF_COMPRESSED_METRICS:
        (count,) = table.take("H")
        for _ in range(count):
            lb, rb, width, asc, desc = (v - 0x80 for v in table.take("5B"))
            out.append((lb, rb, width, asc, desc))
    else:
        (count,) = table.take("I")
        for _ in range(count):
            lb, rb, width, asc, desc, _attr = table.take("5hH")
            out.append((lb, rb, width, asc, desc))
    return out


def _reverse_bits(b):
    return int("{:08b}".format(b)[::-1], 2)


def _bitmaps(table, metrics):
    fmt = table.format
    (count,) = table.take("I")
    offsets = table.take("%dI" % count)
    sizes = table.take("4I")
    base = table.pos
    pad = 1 << (fmt & 3)
    unit = 1 << ((fmt >> 4) & 3)
    byte_msb = bool(fmt & PCF_BYTE_MSB)
    bit_msb = bool(fmt & PCF_BIT_MSB)
    images = []
    for k in range(count):
        lb, rb, _w, asc, desc = metrics[k]
        width, height = rb - lb, asc + desc
        stride = ((width + 7) // 8 + pad - 1) // pad * pad
        start = base + offsets[k]
        rows = []
        for j in range(height):
            raw = bytearray(table.data[start + j * stride:start + (j + 1) * stride])
            if byte_msb != bit_msb and unit > 1:
                for u in range(0, len(raw), unit):
                    raw[u:u + unit] = raw[u:u + unit][::-1]
            if not bit_msb:
                raw = bytearray(_reverse_bits(b) for b in raw)
            bits = "".join("{:08b}".format(b) for b in raw)[:width]
            rows.append(bits.replace("1", "#").replace("0", "."))
        images.append(rows)
    if sizes[fmt & 3] < 0:
        raise PcfError("bad bitmap size")
    return images


def _encodings(table):
    min2, max2, min1, max1, _default = table.take("5h")
    cols = max2 - min2 + 1
    total = cols * (max1 - min1 + 1)
    indices = table.take("%dH" % total)
    out = {}
    for n, index in enumerate(indices):
        if index != 0xFFFF:
            out[((min1 + n // cols) << 8) | (min2 + n % cols)] = index
    return out


def _font_extent(data, tables):
    kind = PCF_BDF_ACCELERATORS if PCF_BDF_ACCELERATORS in tables else PCF_ACCELERATORS
    if kind not in tables:
        raise PcfError("no accelerator table")
    table = _Table(data, tables[kind])
    table.take("8B")
    ascent, descent = table.take("ii")
    return ascent, descent


def read_pcf(path):
    with (gzip.open if path.endswith(".gz") else open)(path, "rb") as f:
        data = f.read()
    tables = _tables(data)
    for kind in (PCF_METRICS, PCF_BITMAPS, PCF_BDF_ENCODINGS):
        if kind not in tables:
            raise PcfError("table %d missing" % kind)
    metrics = _metrics(_Table(data, tables[PCF_METRICS]))
    images = _bitmaps(_Table(data, tables[PCF_BITMAPS]), metrics)
    glyphs = {}
    for code, index in _encodings(_Table(data, tables[PCF_BDF_ENCODINGS])).items():
        lb, _rb, width, asc, _desc = metrics[index]
        glyphs[code] = (width, lb, asc, images[index])
    ascent, descent = _font_extent(data, tables)
    return glyphs, ascent, descent
