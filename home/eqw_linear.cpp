// The linear text of a textbook tree: the tree written back on one line, as the entry line
// would take it (a fraction as "a/b", a root as "√(x)", a matrix as "[[a,b],[c,d]]").
// Each kind writes the pieces around its children; one walk with an explicit stack joins them.

#include <vector>

#include "home/eqw_kinds.h"

namespace {

// Kinds whose text reads as one operand wherever it stands.
bool SelfContained(const TEqBox* b) {
    switch (b->Kind()) {
        case k_eqNumber:
        case k_eqString:
        case k_eqFunction:
        case k_eqList:
        case k_eqParenthesis:
        case k_eqMatrix:
        case k_eqIntegral:
        case k_eqSigma:
        case k_eqDerivative:
        case k_eqAbs:
            return true;
        case k_eqSQRoot:
            return b->children.size() == 1;
        default:
            return false;
    }
}

// Whether child k of an operator box is put between parentheses. Inside a sum or product
// only an operand of another operator, a negation after the first place and a where
// clause need them; every other operator keeps compound operands whole.
bool Wrapped(const TEqBox* parent, size_t k) {
    const TEqBox* child = k < parent->children.size() ? parent->children[k] : nullptr;
    if (!child || SelfContained(child)) return false;
    // A where clause binds loosest: its sides need nothing.
    if (parent->Kind() == k_eqWhere) return false;
    if (parent->Kind() != k_eqPlusMul) return true;
    switch (child->Kind()) {
        case k_eqPlusMul:
            return child->text != parent->text;
        case k_eqNeg:
            return k > 0;
        case k_eqWhere:
            return true;
        default:
            return false;
    }
}

// Word operators (AND, MOD, NTHROOT ...) stand between spaces.
std::u16string Operator(const TEqBox* box) {
    const std::u16string& op = box->text;
    bool word = !op.empty() && ((op[0] >= u'A' && op[0] <= u'Z') || (op[0] >= u'a' && op[0] <= u'z'));
    return word ? u" " + op + u" " : op;
}

void Close(const TEqBox* box, size_t k, std::u16string& out) {
    if (k > 0 && Wrapped(box, k - 1)) out += u')';
}
void Open(const TEqBox* box, size_t k, std::u16string& out) {
    if (k < box->children.size() && Wrapped(box, k)) out += u'(';
}

}  // namespace

void EqwLinearLeaf(const TEqBox* box, size_t k, std::u16string& out) {
    if (k != 0) return;
    if (box->Kind() == k_eqString && box->quoted) {
        out += u'"' + box->text + u'"';
    } else {
        out += box->text;
    }
}

// a op b op c; with one child the operator follows it (X²).
void EqwLinearInfix(const TEqBox* box, size_t k, std::u16string& out) {
    const size_t n = box->children.size();
    Close(box, k, out);
    if (n == 1 && k == 1) out += box->text;
    if (k > 0 && k < n) out += Operator(box);
    Open(box, k, out);
}

void EqwLinearNeg(const TEqBox* box, size_t k, std::u16string& out) {
    if (k == 0) out += u'-';
    Close(box, k, out);
    Open(box, k, out);
}

void EqwLinearPostfix(const TEqBox* box, size_t k, std::u16string& out) {
    Close(box, k, out);
    if (k == box->children.size()) out += box->text;
    Open(box, k, out);
}

// name(a,b,...); a call without arguments is its name.
void EqwLinearCall(const TEqBox* box, size_t k, std::u16string& out) {
    const size_t n = box->children.size();
    if (k == 0) out += box->text;
    if (n == 0) return;
    out += k == 0 ? u"(" : k < n ? u"," : u")";
}

// √(x), or the n-th root written with its word operator.
void EqwLinearRoot(const TEqBox* box, size_t k, std::u16string& out) {
    if (box->children.size() != 1) return EqwLinearInfix(box, k, out);
    if (k == 0) out += box->text.empty() ? u"\u221A(" : box->text + u"(";
    if (k == 1) out += u')';
}

void EqwLinearAbs(const TEqBox* box, size_t k, std::u16string& out) {
    if (k == 0) out += u"ABS(";
    if (k > 0 && k < box->children.size()) out += u',';
    if (k == box->children.size()) out += u')';
}

void EqwLinearList(const TEqBox* box, size_t k, std::u16string& out) {
    const size_t n = box->children.size();
    if (k == 0 && box->braces) out += u'{';
    if (k > 0 && k < n) out += u',';
    if (k == n && box->braces) out += u'}';
}

void EqwLinearParenthesis(const TEqBox* box, size_t k, std::u16string& out) {
    if (k == 0) out += u'(';
    if (k > 0 && k < box->children.size()) out += u',';
    if (k == box->children.size()) out += u')';
}

// Rows of cells, row by row: [[a,b],[c,d]].
void EqwLinearMatrix(const TEqBox* box, size_t k, std::u16string& out) {
    const size_t n = box->children.size();
    const size_t columns = box->columns > 0 ? size_t(box->columns) : (n ? n : 1);
    if (k == 0) out += u"[[";
    if (k > 0 && k < n) out += k % columns == 0 ? u"],[" : u",";
    if (k == n) out += u"]]";
}

std::u16string EqwLinearText(const TEqBox* root) {
    std::u16string out;
    struct Frame {
        const TEqBox* box;
        size_t next;
    };
    std::vector<Frame> stack;
    if (root) stack.push_back({root, 0});
    while (!stack.empty()) {
        const TEqBox* box = stack.back().box;
        const size_t k = stack.back().next++;
        box->kind->linear(box, k, out);
        if (k < box->children.size()) {
            if (box->children[k]) stack.push_back({box->children[k], 0});
        } else {
            stack.pop_back();
        }
    }
    return out;
}
