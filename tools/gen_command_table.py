#!/usr/bin/env python3
"""Generate language/cmd_table_data.cpp, the built-in command table.

The rows are read from the markdown table of the command records in the
document given on the command line (the table whose header starts with
"| rows | names (help id) |"). Joined rows ("7-9", several names) are expanded
to one record each. Routines are attached by name from the maps below: a row
whose routine is not written yet gets the one shared routine that answers
"undefined native call", so that writing a command only means adding its name
here and regenerating.

Usage: tools/gen_command_table.py DOCUMENT.md language/cmd_table_data.cpp
"""

import re
import sys

ROWS = 342
SEPARATOR_ROW = 327
END_ROW = 341

# Evaluate routines written so far, by row name. Every other command row gets
# UNDEFINED_EVALUATE; keyword and empty rows have none.
EVALUATE = {
    "(": "CmdQuote",
    "QUOTE": "CmdQuote",
    "+": "CmdPlus",
}
# Rows without a routine of the language wait for one that an upper layer registers
# (language/cmd_registry.h); never registered, they answer "undefined native call".
UNDEFINED_EVALUATE = "CmdRegisteredEvaluate"

# Operators and elementary functions (language/ops_*.cpp), list literals and the constant
# rows (language/eval_commands.cpp).
EVALUATE.update({
    "-": "CmdOpMinus", "\u2212": "CmdOpMinus",
    "*": "CmdOpTimes", "/": "CmdOpDivide", "^": "CmdOpPower",
    "\u2081\u2080^": "CmdOpPowerOfTen", "NTHROOT": "CmdOpNthRoot", "\u221a": "CmdOpSqrt",
    "\u00b2": "CmdOpSquare", "\ue004": "CmdOpInverse", "!": "CmdOpFactorial", "NEG": "CmdOpNeg", "ABS": "CmdOpAbs",
    "<": "CmdOpLess", "<=": "CmdOpLessEq", "\u2264": "CmdOpLessEq",
    ">": "CmdOpGreater", ">=": "CmdOpGreaterEq", "\u2265": "CmdOpGreaterEq",
    "==": "CmdOpEqual", "=": "CmdOpEqual", "<>": "CmdOpNotEqual", "\u2260": "CmdOpNotEqual",
    "NOT": "CmdOpNot", "AND": "CmdOpAnd", "OR": "CmdOpOr", "XOR": "CmdOpXor", "MOD": "CmdOpMod",
    "ARG": "CmdOpArg", "CONJ": "CmdOpConj", "IM": "CmdOpIm", "RE": "CmdOpRe",
    "SIN": "CmdOpSin", "COS": "CmdOpCos", "TAN": "CmdOpTan", "COT": "CmdOpCot",
    "ASIN": "CmdOpAsin", "ACOS": "CmdOpAcos", "ATAN": "CmdOpAtan", "ACOT": "CmdOpAcot",
    "SINH": "CmdOpSinh", "COSH": "CmdOpCosh", "TANH": "CmdOpTanh", "ASINH": "CmdOpAsinh",
    "ACOSH": "CmdOpAcosh", "ATANH": "CmdOpAtanh", "LN": "CmdOpLn", "LOG": "CmdOpLog",
    "EXP": "CmdOpExp", "ALOG": "CmdOpAlog", "EXPM1": "CmdOpExpm1", "LNP1": "CmdOpLnp1",
    "bitand": "CmdOpBitAnd", "bitor": "CmdOpBitOr", "bitxor": "CmdOpBitXor",
    "bitnot": "CmdOpBitNot", "bitsr": "CmdOpBitShiftRight", "bitsl": "CmdOpBitShiftLeft",
    "EVALLIST": "CmdEvalList",
    "MAXREAL": "CmdConstant", "MINREAL": "CmdConstant", "e": "CmdConstant",
    "i": "CmdConstant", "\ue003": "CmdConstant", "\u03c0": "CmdConstant",
})

# Units, the real-number functions, the string commands and the probability commands
# (language/unit_*.cpp, cmd_real*.cpp, cmd_string.cpp, cmd_prob*.cpp).
EVALUATE.update({
    "mksa": "CmdMksa", "ufactor": "CmdUfactor", "usimplify": "CmdUsimplify",
    "convert": "CmdConvert",
    "CEILING": "CmdCeiling", "FLOOR": "CmdFloor", "FRAC": "CmdFrac", "INT": "CmdInt",
    "HMS\u2192": "CmdFromHms", "\u2192HMS": "CmdToHms", "MANT": "CmdMant", "XPON": "CmdXpon",
    "SIGN": "CmdSign", "MAX": "CmdMaxMin", "MIN": "CmdMaxMin", "%": "CmdPercent",
    "%CHANGE": "CmdPercentChange", "%TOTAL": "CmdPercentTotal", "ROUND": "CmdRound",
    "TRUNCATE": "CmdTruncate", "ASEC": "CmdAsec", "ACSC": "CmdAcsc", "SEC": "CmdSec",
    "CSC": "CmdCsc",
    "asc": "CmdAsc", "char": "CmdChar", "inString": "CmdInString", "left": "CmdLeft",
    "right": "CmdRight", "mid": "CmdMid", "rotate": "CmdRotate",
    "COMB": "CmdComb", "PERM": "CmdPerm", "RANDOM": "CmdRandom", "RANDSEED": "CmdRandSeed",
    "UTPC": "CmdUtpc", "UTPF": "CmdUtpf", "UTPN": "CmdUtpn", "UTPT": "CmdUtpt",
    "normald": "CmdNormald", "normald_cdf": "CmdNormaldCdf", "normald_icdf": "CmdNormaldIcdf",
    "binomial": "CmdBinomial", "binomial_cdf": "CmdBinomialCdf",
    "chisquare": "CmdChisquare", "chisquare_cdf": "CmdChisquareCdf",
    "chisquare_icdf": "CmdChisquareIcdf",
    "fisher": "CmdFisher", "fisher_cdf": "CmdFisherCdf", "fisher_icdf": "CmdFisherIcdf",
    "poisson": "CmdPoisson", "poisson_cdf": "CmdPoissonCdf",
    "student": "CmdStudent", "student_cdf": "CmdStudentCdf", "student_icdf": "CmdStudentIcdf",
})

# The program statements, the store and where operators, EVAL, and their text forms
# (language/stmt_*.cpp, language/to_text_statements.cpp).
EVALUATE.update({
    "IF": "StmtIf", "IFERR": "StmtIfErr", "WHILE": "StmtWhile", "UNTIL": "StmtUntil",
    "FOR": "StmtFor", "RETURN": "StmtReturn", "BREAK": "StmtBreak", "CONTINUE": "StmtContinue",
    "KILL": "StmtKill", "LOCAL": "StmtLocal", "EXPORT": "StmtExport", "EVAL": "StmtEval",
    ":=": "StmtAssign", "\u25ba": "StmtStoreInto", "|": "StmtWhere",
})

# List, matrix, iteration and polynomial commands: language/cmd_list.cpp (lists, iquorem),
# cmd_matrix.cpp (matrix utilities, POLYCOEF), cmd_iterate.cpp and cmd_function_forms.cpp
# (MAKELIST, the sum, ITERATE, MAKEMAT, string, expr; IFTE is the routine of IF), cmd_matrix_edit.cpp (the
# matrix editing commands, REPLACE, SUB) and cmd_poly.cpp (POLYEVAL, FNROOT).
EVALUATE.update({
    "CONCAT": "CmdCONCAT", "\u2206LIST": "CmdDeltaLIST", "\u220fLIST": "CmdProductLIST",
    "\u2211LIST": "CmdSumLIST", "POS": "CmdPOS", "REVERSE": "CmdREVERSE", "SIZE": "CmdSIZE",
    "dim": "CmdSIZE", "SORT": "CmdSORT", "iquorem": "Cmdiquorem",
    "COLNORM": "CmdCOLNORM", "ROWNORM": "CmdROWNORM", "CROSS": "CmdCROSS", "DET": "CmdDET",
    "DOT": "CmdDOT", "IDENMAT": "CmdIDENMAT", "TRACE": "CmdTRACE", "TRN": "CmdTRN",
    "POLYCOEF": "CmdPOLYCOEF",
    "MAKELIST": "CmdMAKELIST", "\u2211": "CmdSigma", "ITERATE": "CmdITERATE", "MAKEMAT": "CmdMAKEMAT",
    "IFTE": "StmtIf", "string": "Cmdstring", "expr": "Cmdexpr",
    "ADDCOL": "CmdADDCOL", "ADDROW": "CmdADDROW", "DELCOL": "CmdDELCOL", "DELROW": "CmdDELROW",
    "RANDMAT": "CmdRANDMAT", "REDIM": "CmdREDIM", "SCALE": "CmdSCALE", "SCALEADD": "CmdSCALEADD",
    "SWAPCOL": "CmdSWAPCOL", "SWAPROW": "CmdSWAPROW", "REPLACE": "CmdREPLACE", "SUB": "CmdSUB",
    "POLYEVAL": "CmdPOLYEVAL", "FNROOT": "CmdFNROOT",
})

# Store routines of the variable rows (categories 0x19-0x1e), by row name.
STORE = {}

# The built-in variables (language/cmd_variables.cpp hands them to the system object).
_VARIABLE_ROWS = (
    [(chr(c), "HomeVar") for c in range(ord("A"), ord("Z") + 1)] + [("\u03b8", "HomeVar"), ("Ans", "Ans")]
    + [("Z%d" % d, "ZVar") for d in range(10)] + [("M%d" % d, "MatrixVar") for d in range(10)]
    + [("L%d" % d, "ListVar") for d in range(10)])
for _name, _kind in _VARIABLE_ROWS:
    EVALUATE[_name] = "CmdGet" + _kind
    STORE[_name] = "CmdStore" + _kind
for _name in ("HAngle", "HDigits", "HFormat", "HComplex", "Language"):
    EVALUATE[_name] = "CmdGet" + _name
    STORE[_name] = "CmdSet" + _name
for _d in range(10):
    EVALUATE["G%d" % _d] = "CmdGraphicRef"
UNDEFINED_STORE = "CmdRegisteredStore"
VARIABLE_CATEGORIES = range(0x19, 0x1F)

# To-text routines by the form named in the table. A form without a routine
# yet is left empty (the printer's generic form); the form name stays in the
# row's comment.
TEXT_FORMS = {
    "-": None,
    "prefix": None,
    "postfix": None,
    "negation": None,
    "infix": None,
    "word infix": None,
    "parentheses": None,
    "IF form": None,
    "WHILE form": None,
    "FOR form": None,
    "REPEAT form": None,
    "RETURN form": None,
    "BREAK form": None,
    "CONTINUE form": None,
    "declaration form": None,
    "its list": None,
}

# The printer's forms (language/to_text_forms.cpp).
TEXT_FORMS.update({
    "prefix": "ObjTextPrefix",
    "postfix": "ObjTextPostfix",
    "negation": "ObjTextNegation",
    "infix": "ObjTextInfix",
    "word infix": "ObjTextWordInfix",
    "parentheses": "ObjTextParentheses",
    "its list": "ObjTextEvalList",
})

# The statements' forms (language/to_text_statements.cpp).
TEXT_FORMS.update({
    "IF form": "ObjTextIf",
    "WHILE form": "ObjTextWhile",
    "FOR form": "ObjTextFor",
    "REPEAT form": "ObjTextRepeat",
    "RETURN form": "ObjTextWordAndValue",
    "BREAK form": "ObjTextWordAndValue",
    "CONTINUE form": "ObjTextWordAndValue",
    "declaration form": "ObjTextDeclaration",
})

# Constant rows: parameter text -> name of the generated constant.
CONSTANT_NAMES = {
    "9.99999999999E499": "k_cmdConstMaxReal",
    "1E-499": "k_cmdConstMinReal",
    "2.71828182846": "k_cmdConstE",
    "3.14159265359": "k_cmdConstPi",
    "0+1i": "k_cmdConstI",
}

NAME_RE = re.compile(r"(`(?:[^`\\]|\\.)*`|U\+[0-9A-F]{4}|empty) \((\d+)\)")


def split_cells(line):
    """Split a markdown table line at the unescaped pipes."""
    cells, cur, i = [], "", 0
    body = line.strip()
    assert body.startswith("|") and body.endswith("|")
    body = body[1:-1]
    while i < len(body):
        ch = body[i]
        if ch == "\\" and i + 1 < len(body) and body[i + 1] == "|":
            cur += "|"
            i += 2
            continue
        if ch == "|":
            cells.append(cur.strip())
            cur = ""
        else:
            cur += ch
        i += 1
    cells.append(cur.strip())
    return cells


def parse_name(token):
    if token == "empty":
        return ""
    if token.startswith("U+"):
        return chr(int(token[2:], 16))
    return token[1:-1]


def parse_table(lines):
    start = None
    for i, line in enumerate(lines):
        if line.startswith("| rows | names (help id) |"):
            start = i + 2
            break
    if start is None:
        sys.exit("command table not found")
    rows = []
    for line in lines[start:]:
        if not line.startswith("|"):
            break
        cells = split_cells(line)
        if len(cells) != 8:
            sys.exit("bad table line: " + line)
        span, names, args, mask, param, flags, text, kind = cells
        text = re.sub(r"\s*\(.*\)$", "", text)  # drop a trailing cross-reference
        first, _, last = span.partition("-")
        first = int(first)
        last = int(last) if last else first
        found = NAME_RE.findall(names)
        if len(found) != last - first + 1:
            sys.exit("name count does not match rows %s" % span)
        lo, _, hi = args.partition("-")
        kind_bytes = [int(b, 16) for b in kind.split()]
        for k, (token, help_id) in enumerate(found):
            rows.append({
                "row": first + k,
                "name": parse_name(token),
                "help": int(help_id),
                "min": int(lo),
                "max": int(hi) if hi else int(lo),
                "mask": int(mask, 16),
                "param": row_parameter(param, k, parse_name(token)),
                "flags": int(flags, 16),
                "text": text,
                "kind": kind_bytes,
            })
    if [r["row"] for r in rows] != list(range(ROWS)):
        sys.exit("rows are not 0..%d in order" % (ROWS - 1))
    return rows


def row_parameter(text, index, name):
    if text in CONSTANT_NAMES:
        return ("pointer", CONSTANT_NAMES[text])
    if text == "the name's digit":
        return ("value", int(name[-1]))
    if text == "0..25, θ 26":
        return ("value", index)
    return ("value", int(text))


def cpp_string(s):
    out = []
    for ch in s:
        code = ord(ch)
        if 0x20 <= code < 0x7F and ch not in '"\\':
            out.append(ch)
        else:
            out.append("\\u%04X" % code)
    return 'u"' + "".join(out) + '"'


def decimal_parts(text):
    """(kind, exponent, BCD mantissa) of a positive decimal text, 12 digits."""
    mant, _, exp = text.upper().partition("E")
    exp = int(exp) if exp else 0
    intpart, _, frac = mant.partition(".")
    digits = (intpart + frac).lstrip("0")
    exp += len(intpart.lstrip("0")) - 1
    digits = (digits + "0" * 15)[:15]
    return 1, exp, int("0" + digits, 16)


def emit_constants(out):
    out.append("// Values of the constant rows; the rows' parameter words point here.")
    for text, name in CONSTANT_NAMES.items():
        if text == "0+1i":
            out.append("constexpr TDecComplex %s = CmdConstComplex(CmdConstReal(1, 0, 0),"
                       " CmdConstReal(1, 0, 0x%015X));" % (name, decimal_parts("1")[2]))
        else:
            kind, exp, mant = decimal_parts(text)
            out.append("constexpr TDecimal %s = CmdConstReal(%d, %d, 0x%015X);"
                       % (name, kind, exp, mant))
    out.append("")


def record_line(r):
    name = r["name"]
    row = r["row"]
    cmd = row < SEPARATOR_ROW and name != ""
    if cmd:
        evaluate = EVALUATE.get(name, UNDEFINED_EVALUATE)
    else:
        evaluate = "nullptr"
    store = "nullptr"
    if cmd and r["kind"][0] in VARIABLE_CATEGORIES:
        store = STORE.get(name, UNDEFINED_STORE)
    if r["text"] not in TEXT_FORMS:
        sys.exit("unknown to-text form %r" % r["text"])
    to_text = TEXT_FORMS[r["text"]] or "nullptr"
    kind = r["kind"][0] | (r["kind"][1] << 8) | (r["kind"][2] << 16)
    ptype, pval = r["param"]
    param = "CmdWordPointer(&%s)" % pval if ptype == "pointer" else "CmdWordValue(%d)" % pval
    comment = "%s" % r["text"] if r["text"] != "-" else ""
    fields = ("    {%s, %s, %s, %d, %d, 0x%04X, %s, 0x%02X, %s, CmdWordValue(%d), CmdWordValue(0x%06X)},"
              % (cpp_string(name), evaluate, store, r["min"], r["max"], r["mask"], param,
                 r["flags"], to_text, r["help"], kind))
    return fields + "  // %d%s" % (row, (" " + comment) if comment else "")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        rows = parse_table(f.read().splitlines())
    assert rows[SEPARATOR_ROW]["name"] == "" and rows[END_ROW]["name"] == ""
    out = [
        "// generated by tools/gen_command_table.py",
        "",
        '#include "language/cmd_registry.h"',
        '#include "language/cmd_routines.h"',
        '#include "language/cmd_table.h"',
        '#include "language/cmd_variables.h"',
        "",
        "namespace {",
        "",
    ]
    emit_constants(out)
    out.append("}  // namespace")
    out.append("")
    out.append("// name, evaluate, store, minimum, maximum, evaluated mask, parameter, flags,")
    out.append("// to-text, help id, kind (category | second << 8 | syntax class << 16)")
    out.append("const TCmdRecord k_cmdTable[k_cmdTableRows] = {")
    out.extend(record_line(r) for r in rows)
    out.append("};")
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
