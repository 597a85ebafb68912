// Literals: numbers (also polar with '∡'), strings, '#' integers, parentheses and complex
// pairs, vectors and matrices (evaluated while parsing), list literals and units after '_'.

#include <string>

#include "decimal/dec_complex.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "language/eval.h"
#include "language/eval_host.h"
#include "language/num_matrix.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/obj_support.h"
#include "language/parse_internal.h"
#include "language/unit_table.h"

namespace {

const TUnitNameEntry* s_unitTable = UnitParserTable();

// The value of an expression nobody holds yet, held by the caller (ObjRelease): the evaluator
// releases what it is given, so the expression is held while it runs.
TQVObj* EvaluateHeld(TQVObj* expr) {
    ObjAddRef(expr);
    TQVObj* value = EvalObject(expr);
    ObjAddRef(value);
    ObjRelease(expr);
    return value;
}

// The value of an evaluated element: a number or an error code.
int EvaluateToComplex(TQVObj* expr, TDecComplex* out) {
    TQVObj* value = EvaluateHeld(expr);
    bool ok = ObjGetComplex(value, out);
    ObjRelease(value);
    return ok ? 0 : k_errInvalidInput;
}

// Rounds a parsed literal. Rounding stores 1 into the flags byte; the degrees-minutes-
// seconds mark the number parser set must survive it, for the printer's form and for an
// angle after '∡', which it makes an angle in degrees.
void NormalizeKeepingDms(TDecStatus status, TDecimal& value) {
    uint8_t dms = value.m_flags & k_decFlagDms;
    DecNormalize(status, value);
    value.m_flags |= dms;
}

}  // namespace

void ParseSetUnitTable(const TUnitNameEntry* table) { s_unitTable = table; }

// number -> decimal digits with the decimal separator, an exponent or a degrees-minutes-
// seconds part [ '∡' angle ]
bool TParser::ParseNumber() {
    TDecimal value{};
    const char16_t* end = m_pos;
    TDecStatus status = DecParseW(m_pos, value, &end, false, m_decimalSeparator, 0);
    if (!DecStatusOk(status)) {
        if (end) m_pos = end;
        return Fail(status);
    }
    NormalizeKeepingDms(status, value);
    m_pos = end;
    if (*m_pos == k_objPolarSign) {
        ++m_pos;
        return ParsePolarAngle(value);
    }
    return Push(ObjNewReal(value, 0));
}

// angle -> number | primary (evaluated at once); the pair becomes a complex number in
// rectangular form, flagged to be shown in polar form.
bool TParser::ParsePolarAngle(const TDecimal& modulus) {
    SkipSpace();
    TDecimal angle{};
    char16_t c = *m_pos;
    if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'\u2212' || c == m_decimalSeparator) {
        const char16_t* end = m_pos;
        TDecStatus status = DecParseW(m_pos, angle, &end, false, m_decimalSeparator, 0);
        if (!DecStatusOk(status)) {
            if (end) m_pos = end;
            return Fail(status);
        }
        NormalizeKeepingDms(status, angle);
        m_pos = end;
    } else {
        if (!ParsePrimary()) return false;
        TQVObj* value = EvaluateHeld(Pop());
        bool ok = ObjGetReal(value, &angle);
        if (ok && ObjIsReal(value)) angle.m_flags = value->m_flags;
        ObjRelease(value);
        if (!ok) return Fail(k_errInvalidInput);
    }
    int mode = (angle.m_flags & k_objFlagDms) ? 1 : EvalHost().m_angleMode();
    TDecComplex z{};
    TDecStatus status = DecComplexFromPolar(modulus, angle, z, mode);
    if (!DecStatusOk(status)) return Fail(status);
    return Push(ObjNewComplex(z, k_objFlagPolar));
}

// string -> '"' { character | '""' } '"'
bool TParser::ParseString() {
    ++m_pos;
    std::u16string text;
    for (;;) {
        char16_t c = *m_pos;
        if (c == 0 || c < 0x09) return Fail(k_errSyntax);
        if (c == u'"') {
            if (m_pos[1] != u'"') break;
            ++m_pos;
        }
        text += c;
        ++m_pos;
    }
    ++m_pos;
    if (text.size() > size_t(k_objStringMaxChars)) return Fail(k_errSyntax);
    return Push(ObjNewStringFromText(text.c_str(), int(text.size()), false));
}

// integer -> '#' [ '-' | '−' ] digits
bool TParser::ParseInteger() {
    ++m_pos;
    SkipSpace();
    bool negative = *m_pos == u'-' || *m_pos == u'\u2212';
    if (negative) ++m_pos;
    if (*m_pos < u'0' || *m_pos > u'9') return Fail(k_errSyntax);
    uint64_t value = 0;  // wraps; the object keeps 40 bits
    while (*m_pos >= u'0' && *m_pos <= u'9') value = value * 10 + uint64_t(*m_pos++ - u'0');
    if (negative) value = 0 - value;
    return Push(ObjNewInt64(int64_t(value)));
}

// parenthesis -> '(' expression ')' | '(' a separator b ')' (a + b*i) |
//                '(' m separator '∡' angle ')' (polar)
bool TParser::ParseParenthesis() {
    ++m_pos;
    if (!Enter() || !ParseExpression()) return false;
    SkipSpace();
    if (Take(m_listSeparator)) {
        SkipSpace();
        if (Take(k_objPolarSign)) {
            TDecComplex m{};
            if (int code = EvaluateToComplex(Pop(), &m)) return Fail(code);
            if (!ParsePolarAngle(m.m_re)) return false;
        } else {
            if (!ParseExpression()) return false;
            if (!Push(ObjNewCall(ParseRow(parserow::k_imaginary), nullptr, 0))) return false;
            if (!BuildCall(ParseRow(parserow::k_times), 2)) return false;
            if (!BuildCall(ParseRow(parserow::k_plus), 2)) return false;
        }
    } else if (!Wrap(parserow::k_paren)) {
        return false;
    }
    SkipSpace();
    if (!Take(u')') && *m_pos != 0) return Fail(k_errSyntax);
    Leave();
    return true;
}

// vector -> '[' element { separator element } ']'
// matrix -> '[' '[' elements ']' { separator '[' elements ']' } ']'
// The elements are evaluated now and must be numbers; every row as long as the first.
bool TParser::ParseMatrix() {
    ++m_pos;
    if (!Enter()) return false;
    SkipSpace();
    bool isMatrix = *m_pos == u'[';
    std::vector<TDecComplex> cells;
    int rows = 0, columns = -1;
    bool complex = false;
    for (;;) {
        SkipSpace();
        if (isMatrix && !Take(u'[')) return Fail(k_errSyntax);
        int count = 0;
        for (;;) {
            SkipSpace();
            if (*m_pos == u']' || *m_pos == 0) break;
            if (!ParseExpression()) return false;
            TDecComplex z{};
            if (int code = EvaluateToComplex(Pop(), &z)) return Fail(code);
            complex |= !DecIsZero(z.m_im);
            cells.push_back(z);
            ++count;
            SkipSpace();
            if (!Take(m_listSeparator)) break;
        }
        if (count == 0) return Fail(k_errSyntax);
        if (columns >= 0 && count != columns) return Fail(k_errSyntax);
        columns = count;
        ++rows;
        SkipSpace();
        if (!Take(u']') && *m_pos != 0) return Fail(k_errSyntax);
        if (!isMatrix) break;
        SkipSpace();
        if (!Take(m_listSeparator)) break;
    }
    if (isMatrix) {
        SkipSpace();
        if (!Take(u']') && *m_pos != 0) return Fail(k_errSyntax);
    }
    TQVObj* m =
        NumNewMatrix(isMatrix ? k_matMatrix : k_matVector, rows, columns, k_matFillZero, complex);
    if (!m) return Fail(k_errInsufficientMemory);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const TDecComplex& z = cells[size_t(r * columns + c)];
            if (complex)
                m->SetCellComplex(r, c, z);
            else
                m->SetMatrixCell(r, c, z.m_re);
        }
    }
    Leave();
    return Push(m);
}

// list -> '{' [ expression { separator expression } ] '}': an EVALLIST call of the list of
// unevaluated expressions.
bool TParser::ParseList() {
    ++m_pos;
    if (!Enter()) return false;
    SkipSpace();
    int count = 0;
    if (!Take(u'}')) {
        for (;;) {
            if (!ParseExpression()) return false;
            ++count;
            SkipSpace();
            if (Take(m_listSeparator)) continue;
            if (Take(u'}') || *m_pos == 0) break;
            return Fail(k_errSyntax);
        }
    }
    if (count > k_objListMaxItems) return Fail(k_errInsufficientMemory);
    TQVObj** items = m_objects.data() + (m_objects.size() - size_t(count));
    TQVObj* list = ObjNewListFrom(items, count);
    if (ObjIsError(list)) return Push(list);
    for (int i = 0; i < count; ++i) Pop();
    Leave();
    return Push(list) && Wrap(parserow::k_evallist);
}

// unit -> '_' ( factor | '(' factors ')' [ power ] ); the operand on the stack is the value.
bool TParser::ParseUnit() {
    ++m_pos;
    if (!s_unitTable) return Fail(k_errSyntax);
    const char16_t* text = m_pos;
    std::vector<uint8_t> factors;
    if (!ParseUnitFactors(factors, 0)) return false;
    TQVObj* value = Pop();
    TQVObj* unit = ObjNewUnit(text, int(m_pos - text), factors.data(), int(factors.size()), value);
    if (ObjIsError(unit)) ObjFreeIfUnused(value);
    return Push(unit);
}

// factors -> factor (depth 0, no parentheses) | '(' factor { ('*' | '/') factor } ')' [power]
// factor -> [ '1/' ] ( [prefix] name | '(' ... ')' ) [ '²' | U+E004 | '^' [sign] digits ]
bool TParser::ParseUnitFactors(std::vector<uint8_t>& factors, int depth) {
    if (depth > k_parseMaxUnitNesting) return Fail(k_errSyntax);
    auto readPower = [&](int& power) {
        if (Take(u'\u00B2'))
            power = 2;
        else if (Take(u'\uE004'))
            power = -1;
        else if (Take(u'^')) {
            int sign = Take(u'-') || Take(u'\u2212') ? -1 : 1;
            if (*m_pos < u'0' || *m_pos > u'9') return false;
            power = *m_pos++ - u'0';
            if (*m_pos >= u'0' && *m_pos <= u'9') power = power * 10 + (*m_pos++ - u'0');
            power *= sign;
        }
        return true;
    };
    auto one = [&](int sign) -> bool {
        if (m_pos[0] == u'1' && m_pos[1] == u'/') {
            m_pos += 2;
            sign = -sign;
        }
        size_t first = factors.size();
        if (Take(u'(')) {
            if (!ParseUnitFactors(factors, depth + 1)) return false;
        } else {
            const char16_t* save = m_pos;
            uint32_t prefix = 0xFF;  // -1: no prefix
            uint32_t index = ParseUnitName(&m_pos, s_unitTable);
            if (index == k_parseNoMatch) {
                uint32_t letter = ParsePrefixLetter(&m_pos);
                index =
                    letter == k_parseNoMatch ? k_parseNoMatch : ParseUnitName(&m_pos, s_unitTable);
                if (index == k_parseNoMatch) {
                    m_pos = save;
                    return Fail(k_errSyntax);
                }
                prefix = letter;
            }
            factors.insert(factors.end(), {uint8_t(prefix), uint8_t(index), uint8_t(1)});
        }
        int power = 1;
        if (!readPower(power)) return Fail(k_errSyntax);
        for (size_t i = first + 2; i < factors.size(); i += 3) {
            int p = int(int8_t(factors[i])) * power * sign;
            if (p < -127 || p > 127) return Fail(k_errSyntax);
            factors[i] = uint8_t(int8_t(p));
        }
        return true;
    };
    if (depth == 0) return one(1);
    if (!one(1)) return false;
    for (;;) {
        if (Take(u'*')) {
            if (!one(1)) return false;
        } else if (Take(u'/')) {
            if (!one(-1)) return false;
        } else {
            break;
        }
    }
    return Take(u')') || Fail(k_errSyntax);
}
