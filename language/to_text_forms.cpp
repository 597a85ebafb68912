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

int RowPrecedence(const char16_t* name) { return int(CmdFindByName(name)->m_parameter.m_value); }

// A rectangular complex number binds like the operator its text is made of.
int ComplexPrecedence(const TQVObj* o) {
    static const int s_sum = RowPrecedence(u"+");
    static const int s_product = RowPrecedence(u"*");
    switch (ObjComplexTextForm(*ObjComplex(o), o->m_flags)) {
        case TComplexTextForm::Sum:
            return s_sum;
        case TComplexTextForm::Product:
            return s_product;
        default:
            return k_noPrecedence;
    }
}

// The precedence of a call of rows 6-30 or of a complex number written as a sum or a
// product, else none.
int PrecedenceOf(const TQVObj* o) {
    if (ObjIsComplex(o)) return ComplexPrecedence(o);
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

void QueueOperand(const TQVObj* o, bool parenthesise, TObjTextBuilder* b) {
    if (parenthesise) b->Put(u'(');
    b->Put(o);
    if (parenthesise) b->Put(u')');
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

// '₁₀^' would continue a name or number written just before it: keep them apart.
bool GapBeforePowerOfTen(TObjTextBuilder* b) {
    return !ContinuesName(b->Last()) || b->Append(u' ');
}

// NOT takes a space before it unless it opens the text, an item or a bracket.
bool GapBeforeNot(TObjTextBuilder* b) {
    char16_t last = b->Last();
    bool open = b->Length() == 0 || last == CmdListSeparator() || last == u'(' || last == u'[' ||
                last == u'{';
    return open || b->Append(u" ");
}

void QueueInfix(const TQVObj* call, bool words, TObjTextBuilder* b) {
    const TQVObj* left = ObjCallArgs(call)[0];
    const TQVObj* right = ObjCallArgs(call)[1];
    int own = int(ObjCallRecord(call)->m_parameter.m_value);
    int l = PrecedenceOf(left), r = PrecedenceOf(right);
    bool rightAssociative = own == k_cmdPowerPrecedence;
    bool leftParens = l > own || (l == own && rightAssociative);
    bool rightParens = r > own || (r == own && !rightAssociative);
    QueueOperand(left, leftParens, b);
    if (ObjCallRecord(call)->m_name[0] == u'\u2081') b->Put(GapBeforePowerOfTen);
    if (words) b->Put(u' ');
    b->Put(ObjCallRecord(call)->m_name);
    if (words) b->Put(u' ');
    QueueOperand(right, rightParens, b);
}

}  // namespace

bool ObjTextPrefix(const TQVObj* call, TObjTextBuilder* b) {
    const TCmdRecord* record = ObjCallRecord(call);
    bool isNot = record->m_name[0] == u'N';
    if (isNot) b->Put(GapBeforeNot);
    b->Put(record->m_name);
    if (isNot) b->Put(u' ');
    const TQVObj* operand = ObjCallArgs(call)[0];
    QueueOperand(operand, NeedsUnaryParentheses(operand), b);
    return true;
}

bool ObjTextNegation(const TQVObj* call, TObjTextBuilder* b) {
    const TQVObj* operand = ObjCallArgs(call)[0];
    b->Put(u'-');
    QueueOperand(operand, NeedsUnaryParentheses(operand), b);
    return true;
}

// A prefix call or a negative number before a postfix operator is parenthesised as well:
// -2! reads as the negation of 2!, so (-2)! must keep its parentheses.
bool ObjTextPostfix(const TQVObj* call, TObjTextBuilder* b) {
    const TQVObj* operand = ObjCallArgs(call)[0];
    bool parens =
        NeedsUnaryParentheses(operand) || IsPrefixCall(operand) || IsNegativeReal(operand);
    QueueOperand(operand, parens, b);
    b->Put(ObjCallRecord(call)->m_name);
    return true;
}

bool ObjTextParentheses(const TQVObj* call, TObjTextBuilder* b) {
    QueueOperand(ObjCallArgs(call)[0], true, b);
    return true;
}

bool ObjTextInfix(const TQVObj* call, TObjTextBuilder* b) {
    QueueInfix(call, false, b);
    return true;
}

bool ObjTextWordInfix(const TQVObj* call, TObjTextBuilder* b) {
    QueueInfix(call, true, b);
    return true;
}

bool ObjTextEvalList(const TQVObj* call, TObjTextBuilder* b) {
    b->Put(ObjCallArgs(call)[0]);
    return true;
}
