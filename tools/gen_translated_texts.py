#!/usr/bin/env python3
"""Builds the six translated user-interface text tables from platform/texts/*.tsv.

Each <lang>.tsv holds one text per line: an index, a tab and the text, with
\\n, \\t and \\\\ standing for a line break, a tab and a backslash; lines that
start with '#' and blank lines are comments. The English file eng.tsv is the
reference every translation is checked against.

    gen_translated_texts.py TEXTS_DIR OUT.cpp          write the tables (build step)
    gen_translated_texts.py --check TEXTS_DIR LANG...  report every fault, fail on any

Writing never fails on a missing or faulty file: a language without its file,
and every entry that is missing or faulty, is left out of the table (offset
k_sysNoText), so the lookup falls back to English for it while the translation
is being written.
--check is the strict form (a test runs it): every index 1-1617 present once,
the "%d" markers as in English, 1617 the end marker, no control characters
other than the line breaks and tabs the escapes stand for.
"""

import argparse
import os
import re
import sys

TEXT_COUNT = 1618
END_MARKER = "LASTSTRING"
# Language number order after English (1): table name and file code.
LANGUAGES = [
    ("Chinese", "chs"),
    ("French", "fra"),
    ("German", "deu"),
    ("Spanish", "esp"),
    ("Dutch", "nld"),
    ("Italian", "ita"),
]
MARKER = re.compile(r"%[0-9]*d")
ESCAPES = {"n": "\n", "t": "\t", "\\": "\\"}


def unescape(text):
    """-> (text, fault or None)"""
    out = []
    i = 0
    while i < len(text):
        ch = text[i]
        if ch == "\\":
            nxt = text[i + 1] if i + 1 < len(text) else ""
            if nxt not in ESCAPES:
                return None, "unknown escape \\" + nxt
            out.append(ESCAPES[nxt])
            i += 2
            continue
        out.append(ch)
        i += 1
    return "".join(out), None


def control_fault(text):
    for ch in text:
        code = ord(ch)
        if ch in "\n\t":
            continue
        if code < 0x20 or 0x7F <= code < 0xA0 or code in (0x2028, 0x2029, 0xFEFF) or \
                0xD800 <= code < 0xE000 or code > 0xFFFF:
            return "stray character U+%04X" % code
    return None


def read_tsv(path):
    """-> ({index: text}, [(line number, fault)]); duplicates and bad lines are faults."""
    texts, faults = {}, []
    with open(path, encoding="utf-8", errors="strict") as f:
        raw = f.read()
    if raw.startswith("\ufeff"):
        faults.append((1, "byte-order mark at the start of the file"))
        raw = raw[1:]
    for number, line in enumerate(raw.split("\n"), 1):
        if line.endswith("\r"):
            faults.append((number, "carriage return at the end of the line"))
            line = line[:-1]
        if not line.strip() or line.startswith("#"):
            continue
        head, sep, body = line.partition("\t")
        if not sep or not head.isdigit():
            faults.append((number, "not an index, a tab and a text"))
            continue
        index = int(head)
        if not 0 < index < TEXT_COUNT:
            faults.append((number, "index %d outside 1-%d" % (index, TEXT_COUNT - 1)))
            continue
        if index in texts:
            faults.append((number, "index %d given twice" % index))
            continue
        text, fault = unescape(body)
        if fault:
            faults.append((number, "index %d: %s" % (index, fault)))
            texts[index] = None
            continue
        texts[index] = text
    return texts, faults


def entry_fault(index, text, english):
    """The fault of one translated entry against its English text, or None."""
    if text is None:
        return "unreadable"
    if not text.strip():
        return "empty text"
    if index == TEXT_COUNT - 1 and text != END_MARKER:
        return "must be %s" % END_MARKER
    fault = control_fault(text)
    if fault:
        return fault
    if MARKER.findall(text) != MARKER.findall(english):
        return "%%d markers %s, English has %s" % (MARKER.findall(text), MARKER.findall(english))
    return None


def load_english(texts_dir):
    english, faults = read_tsv(os.path.join(texts_dir, "eng.tsv"))
    if faults or len(english) != TEXT_COUNT - 1:
        sys.exit("eng.tsv is not a complete table: %s" % (faults[:3] or "indexes missing"))
    return english


def table_of(texts_dir, code, english, warn):
    """-> list of TEXT_COUNT texts or None (left out), faulty entries left out."""
    table = [None] * TEXT_COUNT
    table[0] = ""
    table[TEXT_COUNT - 1] = END_MARKER
    path = os.path.join(texts_dir, code + ".tsv")
    if not os.path.exists(path):
        return table
    try:
        texts, faults = read_tsv(path)
    except (UnicodeDecodeError, OSError) as e:
        warn("%s.tsv: %s; the language falls back to English" % (code, e))
        return table
    for number, fault in faults:
        warn("%s.tsv:%d: %s" % (code, number, fault))
    for index, text in texts.items():
        fault = entry_fault(index, text, english[index])
        if fault:
            warn("%s.tsv: index %d left out: %s" % (code, index, fault))
            continue
        table[index] = text
    return table


def cpp_literal(text):
    """A u"" literal: printable ASCII as is, everything else as a \\u or \\U escape (of a
    fixed length, so the character after it never joins it)."""
    out = []
    for ch in text:
        code = ord(ch)
        if ch in '"\\':
            out.append("\\" + ch)
        elif 0x20 <= code < 0x7F:
            out.append(ch)
        elif code <= 0xFFFF:
            out.append("\\u%04X" % code)
        else:
            out.append("\\U%08X" % code)
    return 'u"' + "".join(out) + '"'


def utf16_length(text):
    return len(text.encode("utf-16-le")) // 2


def render_table(name, table):
    """The rows of one table, None standing for an entry it leaves out.

    The table is two arrays without pointers, so they need no relocation when
    the program loads and stay in read-only pages shared with the file: the
    characters of every text back to back in index order, each ending in its
    zero, and per index the offset of its text in code units, or k_sysNoText.
    Each text is its own literal ending in \\0, so that the octal escape never
    takes in a digit that starts the next text."""
    chars = ["const char16_t k_sys%sTextChars[] =" % name]
    offsets = ["const std::uint32_t k_sys%sTextOffsets[k_sysTextCount] = {" % name]
    size = 0
    for i, text in enumerate(table):
        if text is None:
            offsets.append("    k_sysNoText,  // %d" % i)
            continue
        offsets.append("    %d,  // %d" % (size, i))
        chars.append("    %s  // %d" % (cpp_literal(text)[:-1] + '\\0"', i))
        size += utf16_length(text) + 1
    chars.append("    ;")
    # The literal adds its own closing zero.
    chars.append("static_assert(sizeof(k_sys%sTextChars) == %d * sizeof(char16_t));" % (name, size + 1))
    offsets.append("};")
    return chars + offsets


def render(tables):
    rows = [
        "// The six translated user-interface text tables; missing entries fall back.",
        "// Generated by tools/gen_translated_texts.py from platform/texts/*.tsv.",
        "",
        '#include "platform/sys_texts_builtin.h"',
        "",
        "// clang-format off",
    ]
    for (name, code), table in zip(LANGUAGES, tables):
        rows += render_table(name, table)
    rows += ["// clang-format on", ""]
    return "\n".join(rows)


def check(texts_dir, codes):
    english = load_english(texts_dir)
    failed = False
    for code in codes:
        path = os.path.join(texts_dir, code + ".tsv")
        if not os.path.exists(path):
            print("%s.tsv: missing" % code)
            failed = True
            continue
        try:
            texts, faults = read_tsv(path)
        except UnicodeDecodeError as e:
            print("%s.tsv: not UTF-8: %s" % (code, e))
            failed = True
            continue
        problems = ["%s.tsv:%d: %s" % (code, n, f) for n, f in faults]
        missing = [i for i in range(1, TEXT_COUNT) if i not in texts]
        if missing:
            shown = ", ".join(str(i) for i in missing[:20])
            more = " and %d more" % (len(missing) - 20) if len(missing) > 20 else ""
            problems.append("%s.tsv: %d indexes missing: %s%s" % (code, len(missing), shown, more))
        for index in sorted(texts):
            fault = entry_fault(index, texts[index], english[index])
            if fault:
                problems.append("%s.tsv: index %d: %s" % (code, index, fault))
        for p in problems:
            print(p)
        print("%s.tsv: %s" % (code, "%d problems" % len(problems) if problems else "complete"))
        failed = failed or bool(problems)
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="check the named languages strictly instead of writing")
    parser.add_argument("texts_dir")
    parser.add_argument("rest", nargs="+", help="OUT.cpp, or the language codes with --check")
    args = parser.parse_args()
    if args.check:
        sys.exit(check(args.texts_dir, args.rest))
    english = load_english(args.texts_dir)
    warnings = []
    tables = [table_of(args.texts_dir, code, english, warnings.append) for _, code in LANGUAGES]
    for w in warnings[:10]:
        print("warning: " + w, file=sys.stderr)
    if len(warnings) > 10:
        print("warning: %d more; run the texts check" % (len(warnings) - 10), file=sys.stderr)
    source = render(tables)
    out = args.rest[0]
    # Rewrite only on change, so that an untouched table does not rebuild the library.
    if os.path.exists(out):
        with open(out, encoding="utf-8") as f:
            if f.read() == source:
                return
    with open(out, "w", encoding="utf-8") as f:
        f.write(source)


if __name__ == "__main__":
    main()
