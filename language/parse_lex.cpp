// The parser's lexical rules (white space, names, keywords, boundaries, comments) and its
// object stack.

#include "decimal/wstr.h"
#include "language/eval.h"
#include "language/obj_new.h"
#include "language/obj_support.h"
#include "language/parse_internal.h"

namespace {

// Characters above U+007F that end a name: they are operators of their own.
constexpr char16_t k_nameBreakers[] = u"\u00B2\u2212\u221A\u2260\u2264\u2265\u25BA\uE004";

bool IsNameBreaker(char16_t c) {
    for (const char16_t* b = k_nameBreakers; *b; ++b) {
        if (*b == c) return true;
    }
    return false;
}

// The terminating zero is not a letter, so the run cannot pass the end of the text.
int AsciiRun(const char16_t* p) {
    int n = 0;
    while (TParser::IsAsciiLetter(p[n])) ++n;
    return n;
}

// n is the length of the whole letter run at p, so a keyword never matches a mere prefix: DO (2)
// fails against DOWNTO (6).
bool IsWord(const char16_t* p, const char16_t* word, int n) {
    if (WStrLen(word) != size_t(n)) return false;
    for (int i = 0; i < n; ++i) {
        if (p[i] != word[i]) return false;
    }
    return true;
}

}  // namespace

TParser::TParser(const char16_t* text, TParseResolver resolver, void* context)
    : m_start(text), m_pos(text), m_resolver(resolver), m_context(context) {
    m_listSeparator = CmdListSeparator();
    // Deriving one from the other keeps the two apart: a list separator of ';' gives a decimal
    // comma, anything else a decimal point.
    m_decimalSeparator = m_listSeparator == u';' ? u',' : u'.';
}

TParser::~TParser() {
    // Objects still on the stack, as after a failed parse, hold the count Push added; it is given
    // back here.
    for (TQVObj* o : m_objects) ObjRelease(o);
}

bool TParser::IsNameStart(char16_t c) const {
    return c == u'%' || c == u'_' || c == u'`' || IsAsciiLetter(c) || c > 0x7F;
}

bool TParser::IsNameChar(char16_t c) const {
    if (IsAsciiLetter(c) || (c >= u'0' && c <= u'9')) return true;
    // The decimal separator continues a name, so with a decimal point "A.B" is read as one name.
    if (c == u'_' || c == u'~' || c == 0x7F || c == m_decimalSeparator) return true;
    return c > 0x7F && !IsNameBreaker(c);
}

bool TParser::ContinuesWord(char16_t c) const {
    // Name breakers do not count, so in "MOD√4" the word MOD still stands as an operator.
    return IsAsciiLetter(c) || (c > 0x7F && IsNameChar(c));
}

bool TParser::SkipSpace() {
    bool lineFeed = false;
    // The end test must come first: IsSpace also accepts 0, and the loop would otherwise run past
    // the text.
    while (*m_pos && IsSpace(*m_pos)) {
        if (*m_pos == u'\n') lineFeed = true;
        ++m_pos;
    }
    return lineFeed;
}

bool TParser::AtKeyword(const char16_t* keyword) const {
    return IsWord(m_pos, keyword, AsciiRun(m_pos));
}

bool TParser::TakeKeyword(const char16_t* keyword) {
    // AtKeyword compared the whole letter run, so skipping all letters takes exactly the keyword.
    if (!AtKeyword(keyword)) return false;
    while (IsAsciiLetter(*m_pos)) ++m_pos;
    return true;
}

bool TParser::AtBoundary() const {
    if (*m_pos == 0) return true;
    int n = AsciiRun(m_pos);
    if (n == 0) return false;
    char16_t after = m_pos[n];
    bool spaceAfter = IsSpace(after);  // the end of the text counts as white space
    static constexpr const char16_t* k_spaceWords[] = {u"DO", u"TO", u"STEP", u"DOWNTO"};
    static constexpr const char16_t* k_semicolonWords[] = {u"END", u"THEN", u"ELSE", u"UNTIL"};
    for (const char16_t* w : k_spaceWords) {
        if (spaceAfter && IsWord(m_pos, w, n)) return true;
    }
    for (const char16_t* w : k_semicolonWords) {
        // These words may also be followed directly by a semicolon: "END;" is a boundary, "TO;" is
        // not.
        if ((spaceAfter || after == u';') && IsWord(m_pos, w, n)) return true;
    }
    return false;
}

bool TParser::AtExpressionEnd() const {
    char16_t c = *m_pos;
    // The ending character is only looked at, not consumed; the caller takes its own bracket or
    // separator.
    return c == 0 || c == u')' || c == u']' || c == u'}' || c == u';' || c == m_listSeparator ||
           AtBoundary();
}

bool TParser::SkipComment(char16_t lineEnd) {
    if (m_pos[0] != u'/' || m_pos[1] != u'/') return false;
    // A file written with bare line feeds ends its comments there as well.
    while (*m_pos && *m_pos != lineEnd && *m_pos != u'\n') ++m_pos;
    return true;
}

bool TParser::Take(char16_t c) {
    // c must not be 0, which would match the end of the text and move the cursor past it.
    if (*m_pos != c) return false;
    ++m_pos;
    return true;
}

int TParser::NameLength() const {
    if (!IsNameStart(*m_pos)) return 0;
    // These two characters are complete names by themselves; ParseNameOrCall asks PiNameLength
    // whether π begins a longer one.
    if (*m_pos == u'\u03C0' || *m_pos == u'\uE003') return 1;
    int n = 1;
    while (IsNameChar(m_pos[n])) ++n;
    return n;
}

bool TParser::Push(TQVObj* obj) {
    // Null and error objects become parse failures here, so callers can push the result of a
    // constructor unchecked.
    if (!obj) return Fail(k_errInsufficientMemory);
    if (ObjIsError(obj)) {
        int code = ObjErrorCode(obj);
        ObjFreeIfUnused(obj);
        return Fail(code);
    }
    ObjAddRef(obj);
    m_objects.push_back(obj);
    return true;
}

TQVObj* TParser::Pop() {
    if (m_objects.empty()) return nullptr;
    TQVObj* obj = m_objects.back();
    m_objects.pop_back();
    // The count drops without freeing, so a caller that does not pass the object on must use
    // ObjFreeIfUnused.
    ObjDropRef(obj);
    return obj;
}

bool TParser::BuildCall(const TCmdRecord* record, int n) {
    if (Depth() < size_t(n)) return Fail(k_errSyntax);
    // This points into the stack's own storage, valid only until the next push. The call is made
    // before the arguments are popped, and if that fails they stay on the stack for the destructor
    // to release.
    TQVObj** args = m_objects.data() + (m_objects.size() - size_t(n));
    TQVObj* call = ObjNewCall(record, args, n);
    if (ObjIsError(call)) return Push(call);
    for (int i = 0; i < n; ++i) Pop();  // the call holds them now
    return Push(call);
}

bool TParser::Enter() {
    // Level 200 is still accepted and 201 fails. The depth stays raised on failure, as callers
    // return without Leave.
    if (++m_depth > k_parseMaxDepth) return Fail(k_errStack);
    return true;
}
