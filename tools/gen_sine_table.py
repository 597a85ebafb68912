#!/usr/bin/env python3
"""Prints the 256-entry sine table of the arc primitive: round(4096 sin(2 pi i / 256))."""
import math

vals = [round(4096 * math.sin(2 * math.pi * i / 256)) for i in range(256)]
lines = []
for i in range(0, 256, 16):
    lines.append("    " + ", ".join(str(v) for v in vals[i:i + 16]) + ",")
print("\n".join(lines))
