#!/usr/bin/env python3
"""Compiles menus/data/help_topics.txt into menus/help_topics_data.cpp.

The source holds one block per topic:
    == ID | PARENT | TITLE [| TREE LABEL]
    text lines ...
PARENT is a topic number, '-' for the root, or '*' for a command topic that goes under the
menu category of its command-table row (the low byte of the row's kind word). Children are
listed in the order their blocks appear.

The output needs no load-time relocation, so it stays in read-only memory shared with the
program file: all strings sit in one char16_t array, the rows hold their offsets into it,
and all children lists sit in one uint16_t array, the rows holding the first index and the
count.

Checks, over language/cmd_table_data.cpp: every named command row whose help id is not 604
has a topic, and that topic has a "Syntax:" line naming the command; every topic the help
viewer's key table names exists; parents exist and the tree has no cycle.

    gen_help_topics.py [--check]
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(ROOT, "menus", "data", "help_topics.txt")
TABLE = os.path.join(ROOT, "language", "cmd_table_data.cpp")
OUT = os.path.join(ROOT, "menus", "help_topics_data.cpp")
COUNT = 605
NONE = 604

# Menu category codes -> their topics (the Math menu's, the toolbox's and the Vars menu's).
CATEGORY_TOPIC = {
    1: 229, 2: 235, 3: 240, 4: 246, 5: 265, 6: 276, 7: 294, 8: 304, 9: 307, 10: 333, 11: 337,
    12: 347, 13: 368, 14: 380, 0x10: 400, 0x11: 394, 0x12: 406, 0x13: 418, 0x14: 446, 0x15: 457,
    0x16: 472, 0x17: 486, 0x18: 497, 0x19: 80, 0x1A: 82, 0x1B: 83, 0x1C: 84, 0x1D: 93, 0x1E: 81,
}

# The group of the keys and operators, for commands of no menu category.
KEYS_GROUP = 502

KEY_TOPICS = [1, 2, 75, 79, 228, 560, 561, 562] + list(range(563, 589)) + [77, 78, 558, 393, 273] + \
    list(range(590, 604)) + [557, 549, 339, 551, 553, 242, 245, 306, 555]


def command_rows():
    rows = []
    pat = re.compile(r'\s*\{u"((?:[^"\\]|\\.)*)", .*CmdWordValue\((\d+)\), CmdWordValue\((0x[0-9A-F]+)\)\},\s*// (\d+)')
    with open(TABLE, encoding="utf-8") as f:
        for line in f:
            m = pat.match(line)
            if m:
                name = m.group(1).encode("ascii").decode("unicode_escape")
                rows.append((int(m.group(4)), name, int(m.group(2)), int(m.group(3), 16)))
    return rows


def parse():
    topics = {}
    order = []
    cur = None
    with open(SRC, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if line.startswith("=="):
                parts = [p.strip() for p in line[2:].split(" | ")]
                if len(parts) < 3:
                    sys.exit("%s:%d: bad topic line" % (SRC, lineno))
                tid = int(parts[0])
                if tid in topics or not 0 <= tid < COUNT:
                    sys.exit("%s:%d: topic %d twice or out of range" % (SRC, lineno, tid))
                cur = dict(id=tid, parent=parts[1], title=parts[2],
                           label=parts[3] if len(parts) > 3 else "", lines=[])
                topics[tid] = cur
                order.append(tid)
                continue
            if line.startswith("#") and (cur is None or not cur["lines"] or True):
                continue
            if cur is None:
                if line.strip():
                    sys.exit("%s:%d: text outside a topic" % (SRC, lineno))
                continue
            cur["lines"].append(line)
    for t in topics.values():
        lines = t["lines"]
        while lines and not lines[0].strip():
            lines.pop(0)
        while lines and not lines[-1].strip():
            lines.pop()
        t["text"] = "\n".join(lines)
    return topics, order


def main():
    check = "--check" in sys.argv
    topics, order = parse()
    rows = command_rows()
    by_help = {}
    for row, name, help_id, kind in rows:
        if name and row not in (327, 341):
            by_help.setdefault(help_id, []).append((row, name, kind))
    errors = []
    for t in topics.values():
        p = t["parent"]
        if p == "-":
            t["parent"] = -1
        elif p == "*":
            cmds = by_help.get(t["id"])
            if not cmds:
                errors.append("topic %d: parent * but no command row has it" % t["id"])
                continue
            code = cmds[0][2] & 0xFF
            t["parent"] = CATEGORY_TOPIC.get(code, KEYS_GROUP)
        else:
            t["parent"] = int(p)
    for help_id, cmds in sorted(by_help.items()):
        if help_id == NONE:
            continue
        t = topics.get(help_id)
        if not t:
            errors.append("no topic %d for %s" % (help_id, ", ".join(n for _, n, _ in cmds)))
            continue
        syntax = [l for l in t["text"].split("\n") if l.startswith("Syntax:")]
        for _, name, _ in cmds:
            if not any(name in l for l in syntax):
                errors.append("topic %d has no syntax line naming %s" % (help_id, name))
    for k in KEY_TOPICS:
        if k not in topics:
            errors.append("key topic %d missing" % k)
    for t in topics.values():
        if t["id"] != 0 and t["parent"] not in topics:
            errors.append("topic %d: parent %s missing" % (t["id"], t["parent"]))
    # No cycles: every topic reaches the root.
    for t in topics.values():
        seen, p = set(), t["id"]
        while p != 0 and p in topics and p not in seen:
            seen.add(p)
            p = topics[p]["parent"]
        if p != 0:
            errors.append("topic %d does not reach the root" % t["id"])
    if errors:
        sys.exit("\n".join(errors))
    children = {}
    for tid in order:
        p = topics[tid]["parent"]
        if p >= 0:
            children.setdefault(p, []).append(tid)

    def piece(s):
        # One u"" literal per string, ending in its terminator. Each string is a literal of
        # its own because escapes end at a literal's end: "\\0" "1" is two units, "\\01" one.
        out = []
        for ch in s:
            o = ord(ch)
            if ch == "\n":
                out.append("\\n")
            elif ch in '"\\':
                out.append("\\" + ch)
            elif 32 <= o < 127:
                out.append(ch)
            else:
                units = ch.encode("utf-16-le")
                for i in range(0, len(units), 2):
                    out.append("\\u%04X" % int.from_bytes(units[i:i + 2], "little"))
        return 'u"' + "".join(out) + '\\0"'

    # The strings back to back in topic order (title, tree label, text), after one leading
    # terminator: offset 0 is the empty string, which stands for "no string".
    blob = ['u"\\0"']
    size = 1

    def add(s):
        nonlocal size
        if not s:
            return 0
        at = size
        blob.append("    " + piece(s) + "  // %d" % at)
        size += len(s.encode("utf-16-le")) // 2 + 1
        return at

    rows = []
    first = {}
    flat = []
    for p in sorted(children):
        first[p] = len(flat)
        flat += children[p]
    for tid in range(COUNT):
        t = topics.get(tid)
        if not t:
            rows.append("    {},  // %d" % tid)
            continue
        title, label, text = add(t["title"]), add(t["label"]), add(t["text"])
        kids = children.get(tid)
        rows.append("    {{%d}, {%d}, {%d}, %d, %d},  // %d" % (
            title, label, text, first[tid] if kids else 0, len(kids) if kids else 0, tid))
    if size > 0xFFFFFFFF or len(flat) > 0xFFFF:
        sys.exit("help strings or children too many for the table's offsets")

    lines = [
        "// The help topics. Generated by tools/gen_help_topics.py from menus/data/help_topics.txt;",
        "// do not edit.",
        "",
        '#include "menus/help_topics.h"',
        "",
        "// clang-format off",
        "const char16_t k_helpStrings[%d] = {" % (size + 1),
        "    " + blob[0],
    ]
    lines += blob[1:]
    lines += ["};", "", "const uint16_t k_helpChildren[%d] = {" % len(flat)]
    for p in sorted(children):
        lines.append("    %s,  // %d" % (", ".join(str(c) for c in children[p]), p))
    lines += ["};", "", "const THelpTopic k_helpTopics[605] = {"]
    lines += rows
    lines += ["};", "// clang-format on", ""]
    text = "\n".join(lines)
    if check:
        with open(OUT, encoding="utf-8") as f:
            if f.read() != text:
                sys.exit("menus/help_topics_data.cpp is out of date")
        return
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    print("%d topics written" % len(topics), file=sys.stderr)


if __name__ == "__main__":
    main()
