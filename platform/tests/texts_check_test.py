#!/usr/bin/env python3
"""The translated-table check and build step on small faulty files.

    texts_check_test.py GENERATOR TEXTS_DIR
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

GEN, TEXTS = sys.argv[1], sys.argv[2]


def english():
    rows = {}
    with open(os.path.join(TEXTS, "eng.tsv"), encoding="utf-8") as f:
        for line in f:
            if line[0].isdigit():
                i, t = line.rstrip("\n").split("\t", 1)
                rows[int(i)] = t
    return rows


def write(folder, rows, extra=""):
    with open(os.path.join(folder, "deu.tsv"), "w", encoding="utf-8") as f:
        f.write("# test\n" + "".join("%d\t%s\n" % (i, t) for i, t in sorted(rows.items())) + extra)


def check(folder):
    r = subprocess.run([sys.executable, GEN, "--check", folder, "deu"],
                       capture_output=True, text=True)
    return r.returncode, r.stdout


failures = []
eng = english()
with tempfile.TemporaryDirectory() as folder:
    shutil.copy(os.path.join(TEXTS, "eng.tsv"), folder)
    write(folder, eng)
    code, out = check(folder)
    if code != 0 or "deu.tsv: complete" not in out:
        failures.append("a copy of the English table fails: " + out)
    # One fault per row: (what is changed, the words the report must hold).
    cases = [
        ({1615: "Probe hinzugefügt"}, "", "index 1615: %d markers []"),
        ({1615: "%d %d Probe"}, "", "index 1615: %d markers ['%d', '%d']"),
        ({1617: "ENDE"}, "", "index 1617: must be LASTSTRING"),
        ({6: "O\x07K"}, "", "index 6: stray character U+0007"),
        ({6: "OK\\q"}, "", "index 6: unknown escape"),
        ({7: "  "}, "", "index 7: empty text"),
        ({}, "8\tSEITE\n", "index 8 given twice"),
        ({}, "1618\tzu weit\n", "index 1618 outside 1-1617"),
        ({}, "9 ohne Tab\n", "not an index, a tab and a text"),
    ]
    for change, extra, expected in cases:
        rows = dict(eng)
        rows.update(change)
        write(folder, rows, extra)
        code, out = check(folder)
        if code == 0 or expected not in out:
            failures.append("%r %r: expected %r, got %r" % (change, extra, expected, out))
    rows = dict(eng)
    del rows[10], rows[11]
    write(folder, rows)
    code, out = check(folder)
    if code == 0 or "2 indexes missing: 10, 11" not in out:
        failures.append("missing indexes not reported: " + out)
    # The build step never fails: faulty and missing entries are left out
    # (k_sysNoText). Every text follows the zero that ends the one before, so
    # each offset is the one before plus that text's length in UTF-16 code
    # units and one; escaped characters count as one unit each.
    rows = dict(eng)
    rows.update({6: "O\x07K", 7: "Zeichen", 8: 'a\\tb\\\\c"d', 9: "Größe", 1615: "Probe"})
    del rows[10]
    write(folder, rows)
    out_cpp = os.path.join(folder, "out.cpp")
    r = subprocess.run([sys.executable, GEN, folder, out_cpp], capture_output=True, text=True)
    with open(out_cpp, encoding="utf-8") as f:
        german = f.read().split("k_sysGermanTextChars[] =")[1].split("};")[0]
    for needle in ('    u"Zeichen\\0"  // 7\n', '    u"a\\u0009b\\\\c\\"d\\0"  // 8\n',
                   '    u"Gr\\u00F6\\u00DFe\\0"  // 9\n', '    u"LASTSTRING\\0"  // 1617\n',
                   "    k_sysNoText,  // 6\n", "    k_sysNoText,  // 10\n",
                   "    k_sysNoText,  // 1615\n"):
        if r.returncode != 0 or needle not in german:
            failures.append("build step: %r not in the German table (rc %d)" % (needle, r.returncode))
    offsets = {int(i): int(o) for o, i in re.findall(r"    (\d+),  // (\d+)\n", german)}
    for index, following, step in ((7, 8, 8), (8, 9, 8), (9, 11, 6)):
        got = offsets.get(following, -1) - offsets.get(index, -1)
        if got != step:
            failures.append("build step: text %d starts %d units after text %d, not %d"
                            % (following, got, index, step))
    if offsets.get(0) != 0 or offsets.get(1) != 1:
        failures.append("build step: the empty text 0 does not start the characters")

for f in failures:
    print("FAIL: " + f)
sys.exit(1 if failures else 0)
