// Expressions: the operator-precedence loop, operands with their prefix and postfix
// operators, primaries, and names with their arity and arguments.

#include "decimal/wstr.h"
#include "language/eval.h"
#include "language/eval_host.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/obj_serialize.h"
#include "language/parse_internal.h"

namespace {

bool StartsWith(const char16_t* text, const char16_t* prefix, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (text[i] != prefix[i]) return false;
    }
    return true;
}

bool IsLetterVariable(char16_t c) { return (c >= u'A' && c <= u'Z') || c == u'\u03B8'; }

}  // namespace

// infix -> the first of rows 6-30 whose name begins the text; a word operator (AND, OR, XOR,
// MOD, NTHROOT) not when a letter follows, so that "X ORDER" is X times ORDER while "7 MOD2"
// and "1 OR.5" are operators.
const TCmdRecord* TParser::MatchInfix() const {
    for (int row = parserow::k_firstInfix; row <= parserow::k_lastInfix; ++row) {
        const TCmdRecord* record = ParseRow(row);
        size_t n = WStrLen(record->m_name);
        if (!StartsWith(m_pos, record->m_name, n)) continue;
        if (IsAsciiLetter(record->m_name[0]) && ContinuesWord(m_pos[n])) continue;
        return record;
    }
    return nullptr;
}

// Infix and postfix chains are built in loops to any length; one measure of the finished
// tree keeps them within what a saved object may hold.
bool TParser::CheckStoredDepth() {
    return ObjDepthWithin(Top(), k_objReadMaxDepth) || Fail(k_errStack);
}

// expression -> operand { infix operand }; implicit '*' where no operator stands between two
// operands on one line. '^' and its power-of-ten twin group from the right.
bool TParser::ParseExpression() {
    if (!Enter()) return false;
    size_t base = Depth();
    std::vector<const TCmdRecord*> operators;
    if (!ParseOperand()) return false;
    for (;;) {
        bool lineFeed = SkipSpace();
        if (AtExpressionEnd()) break;
        const TCmdRecord* op = MatchInfix();
        if (op) {
            m_pos += WStrLen(op->m_name);
        } else {
            if (lineFeed) return Fail(k_errSyntax);
            op = ParseRow(parserow::k_times);
        }
        int precedence = ParsePrecedence(op);
        while (!operators.empty()) {
            int top = ParsePrecedence(operators.back());
            if (top > precedence || (top == precedence && precedence == k_cmdPowerPrecedence))
                break;
            if (!BuildCall(operators.back(), 2)) return false;
            operators.pop_back();
        }
        operators.push_back(op);
        if (!ParseOperand()) return false;
    }
    while (!operators.empty()) {
        if (!BuildCall(operators.back(), 2)) return false;
        operators.pop_back();
    }
    Leave();
    return Depth() == base + 1 || Fail(k_errSyntax);
}

// operand -> { '-' | 'NOT' | '√' } primary { '!' | '²' | U+E004 | '►*' | '►_' unit }; the
// prefix operators apply last, innermost first, so -2^2 is the square of -2 and -2! is -(2!).
bool TParser::ParseOperand() {
    std::vector<int> prefixes;
    for (;;) {
        SkipSpace();
        char16_t c = *m_pos;
        if (c == u'-' || c == u'\u2212') {
            prefixes.push_back(parserow::k_neg);
            ++m_pos;
        } else if (c == u'\u221A') {
            prefixes.push_back(parserow::k_sqrt);
            ++m_pos;
        } else if (StartsWith(m_pos, u"NOT", 3) && !IsAsciiLetter(m_pos[3]) && m_pos[3] <= 0x7F) {
            prefixes.push_back(parserow::k_not);
            m_pos += 3;
        } else {
            break;
        }
        if (int(prefixes.size()) + m_depth > k_parseMaxDepth) return Fail(k_errStack);
    }
    if (!ParsePrimary()) return false;
    auto applyPrefixes = [&]() {
        while (!prefixes.empty()) {
            if (!Wrap(prefixes.back())) return false;
            prefixes.pop_back();
        }
        return true;
    };
    for (;;) {
        char16_t c = *m_pos;
        if (c == u'!') {
            ++m_pos;
            if (!Wrap(parserow::k_factorial)) return false;
        } else if (c == u'\u00B2') {
            ++m_pos;
            if (!Wrap(parserow::k_square)) return false;
        } else if (c == u'\uE004') {
            ++m_pos;
            if (!Wrap(parserow::k_inverse)) return false;
        } else if (c == u'\u25BA' && m_pos[1] == u'*') {
            m_pos += 2;
            if (!applyPrefixes() || !Wrap(parserow::k_ifactor)) return false;
        } else if (c == u'\u25BA' && m_pos[1] == u'_') {
            m_pos += 1;
            if (!applyPrefixes() || !Push(ObjStaticZero()) || !ParseUnit()) return false;
            if (!BuildCall(ParseRow(parserow::k_convert), 2)) return false;
        } else {
            break;
        }
    }
    return applyPrefixes();
}

// primary -> app name | number | string | '#' integer | '(' ... ')' | '[' ... ']' |
//            '{' ... '}' | name or call; then an optional '_' unit.
bool TParser::ParsePrimary() {
    SkipSpace();
    char16_t c = *m_pos;
    int minArgs = 0, maxArgs = 0;
    int accepted = EvalHost().m_appNameParser(m_pos, &minArgs, &maxArgs);
    bool ok;
    if (accepted > 0) {
        TQVObj* id = ObjNewIdentifier(m_pos, accepted);
        if (ObjIsError(id)) return Push(id);
        m_pos += accepted;
        ok = Push(id) && ParseArguments(nullptr, minArgs, maxArgs);
    } else if ((c >= u'0' && c <= u'9') || c == m_decimalSeparator) {
        ok = ParseNumber();
    } else if (c == u'"') {
        ok = ParseString();
    } else if (c == u'#') {
        ok = ParseInteger();
    } else if (c == u'(') {
        ok = ParseParenthesis();
    } else if (c == u'[') {
        ok = ParseMatrix();
    } else if (c == u'{') {
        ok = ParseList();
    } else if (IsNameStart(c)) {
        ok = ParseNameOrCall();
    } else {
        ok = Fail(k_errSyntax);
    }
    if (ok && *m_pos == u'_') ok = ParseUnit();
    return ok;
}

// arguments -> ( '(' | '[' ) [ expression { separator expression } ] ( ')' | ']' | end );
// the identifier of the call is on top of the object stack. A row gives a direct call (then
// `record` is set), anything else a call by name.
bool TParser::ParseArguments(const TCmdRecord* record, int minimum, int maximum) {
    const char16_t* save = m_pos;
    SkipSpace();
    int count = 0;
    if (*m_pos == u'(' || *m_pos == u'[') {
        char16_t close = *m_pos == u'(' ? u')' : u']';
        ++m_pos;
        if (!Enter()) return false;
        SkipSpace();
        // The matching close at once is a call without arguments, which every name allows
        // (NAME() runs a function of no parameters); a name whose maximum is 0 takes no more.
        if (!Take(close)) {
            if (maximum == 0) return Fail(k_errSyntax);
            for (;;) {
                if (!ParseExpression()) return false;
                ++count;
                SkipSpace();
                if (Take(m_listSeparator)) continue;
                if (Take(close) || *m_pos == 0) break;
                return Fail(k_errSyntax);
            }
        }
        Leave();
    } else {
        m_pos = save;
    }
    if (count > maximum || count < minimum) return Fail(k_errSyntax);
    // A call by name finds its identifier below the arguments.
    TQVObj** args = m_objects.data() + (m_objects.size() - size_t(count));
    TQVObj* call =
        record ? ObjNewCall(record, args, count) : ObjNewNamedCall(args[-1], args, count);
    if (ObjIsError(call)) return Push(call);
    for (int i = 0; i < count; ++i) Pop();
    if (!record) {
        ObjFreeIfUnused(Pop());  // the call holds the identifier now
        BindLocal(call);
    }
    return Push(call);
}

bool TParser::FindName(const char16_t* name, int n, TQVObj* id, TParseNameArity* arity) {
    int resolved = m_resolver ? m_resolver(name, n, m_context) : -1;
    if (resolved >= 0) {
        *arity = {nullptr, resolved & 0xFF, resolved >> 8};
        return true;
    }
    std::u16string_view text(name, size_t(n));
    for (const TParseDefinition& d : m_definitions) {
        if (d.m_name == text) {
            *arity = {nullptr, d.m_min, d.m_max};
            return true;
        }
    }
    for (const TParseLocal& s : m_scope) {
        if (s.m_name == text) {
            *arity = {nullptr, 0, 2};
            return true;
        }
    }
    if (ObjIsError(id)) return false;
    if (const TCmdRecord* row = CmdFindNamedEntry(id)) {
        *arity = {row, row->m_minArgs, row->m_maxArgs};
        return true;
    }
    const TCmdRecord* found = nullptr;
    if (!EvalResolveName(nullptr, id, &found, false)) return false;
    *arity = {nullptr, found->m_minArgs, found->m_maxArgs};
    CmdReleaseRecord(found);
    return true;
}

int TParser::PiNameLength() {
    int n = 1;
    while (IsNameChar(m_pos[n])) ++n;
    if (n == 1 || n > k_parseMaxNameLength) return 1;
    TQVObj* id = ObjNewIdentifier(m_pos, n);
    TParseNameArity arity;
    bool known = FindName(m_pos, n, id, &arity);
    ObjFreeIfUnused(id);
    return known ? n : 1;
}

// name or call -> name [ arguments ]; the arity from the resolver, the program file's
// definitions, the scope, the command table, the apps and programs, else a product of
// one-letter variables (ABC is A*B*C).
bool TParser::ParseNameOrCall() {
    int n = NameLength();
    if (n == 1 && *m_pos == u'\u03C0') n = PiNameLength();
    if (n == 0 || n > k_parseMaxNameLength) return Fail(k_errSyntax);
    const char16_t* name = m_pos;
    for (int row = parserow::k_firstInfix; row <= parserow::k_lastInfix; ++row) {
        const char16_t* rowName = ParseRow(row)->m_name;
        if (WStrLen(rowName) == size_t(n) && StartsWith(name, rowName, size_t(n))) {
            return Fail(k_errSyntax);
        }
    }
    TQVObj* id = ObjNewIdentifier(name, n);
    if (ObjIsError(id)) return Push(id);
    if (!Push(id)) return false;
    m_pos += n;
    TParseNameArity arity;
    if (FindName(name, n, id, &arity)) {
        if (arity.m_row) ObjFreeIfUnused(Pop());  // a row is called directly, without its name
        return ParseArguments(arity.m_row, arity.m_min, arity.m_max);
    }
    if (ObjIdentPrefixLength(id) != 0 || n < 2) return Fail(k_errSyntax);
    for (int i = 0; i < n; ++i) {
        if (!IsLetterVariable(name[i])) return Fail(k_errSyntax);
    }
    // A*B*... of every letter but the last, which is read again as the next operand.
    ObjFreeIfUnused(Pop());
    for (int i = 0; i + 1 < n; ++i) {
        const TCmdRecord* letter = CmdFindOneLetterName(name[i]);
        if (!letter || !Push(ObjNewCall(letter, nullptr, 0))) return Fail(k_errSyntax);
        if (i > 0 && !BuildCall(ParseRow(parserow::k_times), 2)) return false;
    }
    m_pos = name + n - 1;
    return true;
}
