#!/usr/bin/env python3
"""The translated-table check and build step on small faulty files.

    texts_check_test.py GENERATOR TEXTS_DIR
"""
import os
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
    # The build step never fails: faulty and missing entries are left out (null).
    rows = dict(eng)
    rows.update({6: "O\x07K", 7: "Zeichen", 1615: "Probe"})
    del rows[10]
    write(folder, rows)
    out_cpp = os.path.join(folder, "out.cpp")
    r = subprocess.run([sys.executable, GEN, folder, out_cpp], capture_output=True, text=True)
    with open(out_cpp, encoding="utf-8") as f:
        german = f.read().split("k_sysGermanTexts")[1].split("};")[0]
    for needle in ("nullptr,  // 6\n", 'u"Zeichen",  // 7\n', "nullptr,  // 10\n",
                   "nullptr,  // 1615\n", 'u"LASTSTRING",  // 1617'):
        if r.returncode != 0 or needle not in german:
            failures.append("build step: %r not in the German table (rc %d)" % (needle, r.returncode))

for f in failures:
    print("FAIL: " + f)
sys.exit(1 if failures else 0)
