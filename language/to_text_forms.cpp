// The to-text forms of the operator rows: prefix, negation, postfix, parentheses, infix and
// word infix, and the list literal. Parentheses follow precedence and associativity so that
// the text reads back to the same tree.

#include "language/cmd_table.h"
#include "language/obj_support.h"
#include "language/to_text.h"

namespace {

constexpr int k_firstOperatorRow = 6;
constexpr int k_lastOperatorRow = 30;
constexpr int k_noPrecedence = -1;

// The precedence of a call of rows 6-30, else none.
int PrecedenceOf(const TQVObj* o) {
    if (!ObjIsCall(o)) return k_noPrecedence;
    int row = CmdRowIndex(ObjCallRecord(o));
    if (row < k_firstOperatorRow || row > k_lastOperatorRow) return k_noPrecedence;
    return int(ObjCallRecord(o)->m_parameter.m_value);
}

bool IsPrefixCall(const TQVObj* o) {
    if (!ObjIsCall(o)) return false;
    int row = CmdRowIndex(ObjCallRecord(o));
    return row == 0 || row == 1 || row == 5;  // √, NOT, NEG
}

bool IsNegativeReal(const TQVObj* o) { return ObjIsReal(o) && ObjReal(o)->m_kind < 0; }

bool FormatOperand(const TQVObj* o, bool parenthesise, TObjTextBuilder* b) {
    if (!parenthesise) return ObjFormat(o, b);
    return b->Append(u'(') && ObjFormat(o, b) && b->Append(u')');
}

// The operand of a prefix, negation or postfix form: a complex number or an infix call in
// parentheses.
bool NeedsUnaryParentheses(const TQVObj* o) {
    return ObjIsComplex(o) || PrecedenceOf(o) != k_noPrecedence;
}

bool ContinuesName(char16_t c) {
    bool ascii = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    return ascii || c == u'_' || c == u'~' || c == u'.' || c == u',' || c > 0x7F;
}

bool FormatInfix(const TQVObj* call, bool words, TObjTextBuilder* b) {
    const TQVObj* left = ObjCallArgs(call)[0];
    const TQVObj* right = ObjCallArgs(call)[1];
    int own = int(ObjCallRecord(call)->m_parameter.m_value);
    int l = PrecedenceOf(left), r = PrecedenceOf(right);
    bool rightAssociative = own == k_cmdPowerPrecedence;
    bool leftParens = l > own || (l == own && rightAssociative);
    bool rightParens = r > own || (r == own && !rightAssociative);
    if (!FormatOperand(left, leftParens, b)) return false;
    // '₁₀^' would continue a name or number written just before it: keep them apart.
    if (ObjCallRecord(call)->m_name[0] == u'\u2081' && ContinuesName(b->Last()) &&
        !b->Append(u' ')) {
        return false;
    }
    if (words && !b->Append(u' ')) return false;
    if (!b->Append(ObjCallRecord(call)->m_name)) return false;
    if (words && !b->Append(u' ')) return false;
    return FormatOperand(right, rightParens, b);
}

}  // namespace

bool ObjTextPrefix(const TQVObj* call, TObjTextBuilder* b) {
    const TCmdRecord* record = ObjCallRecord(call);
    bool isNot = record->m_name[0] == u'N';
    if (isNot) {
        char16_t last = b->Last();
        bool open = b->Length() == 0 || last == CmdListSeparator() || last == u'(' ||
                    last == u'[' || last == u'{';
        if (!open && !b->Append(u" ")) return false;
    }
    if (!b->Append(record->m_name) || (isNot && !b->Append(u' '))) return false;
    const TQVObj* operand = ObjCallArgs(call)[0];
    return FormatOperand(operand, NeedsUnaryParentheses(operand), b);
}

bool ObjTextNegation(const TQVObj* call, TObjTextBuilder* b) {
    const TQVObj* operand = ObjCallArgs(call)[0];
    return b->Append(u'-') && FormatOperand(operand, NeedsUnaryParentheses(operand), b);
}

// A prefix call or a negative number before a postfix operator is parenthesised as well:
// -2! reads as the negation of 2!, so (-2)! must keep its parentheses.
bool ObjTextPostfix(const TQVObj* call, TObjTextBuilder* b) {
    const TQVObj* operand = ObjCallArgs(call)[0];
    bool parens =
        NeedsUnaryParentheses(operand) || IsPrefixCall(operand) || IsNegativeReal(operand);
    return FormatOperand(operand, parens, b) && b->Append(ObjCallRecord(call)->m_name);
}

bool ObjTextParentheses(const TQVObj* call, TObjTextBuilder* b) {
    return b->Append(u'(') && ObjFormat(ObjCallArgs(call)[0], b) && b->Append(u')');
}

bool ObjTextInfix(const TQVObj* call, TObjTextBuilder* b) { return FormatInfix(call, false, b); }

bool ObjTextWordInfix(const TQVObj* call, TObjTextBuilder* b) { return FormatInfix(call, true, b); }

bool ObjTextEvalList(const TQVObj* call, TObjTextBuilder* b) {
    return ObjFormat(ObjCallArgs(call)[0], b);
}
