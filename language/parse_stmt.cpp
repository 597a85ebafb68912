// Statements and statement lists, declarations, program files, and the parser's entry points.

#include <string_view>

#include "decimal/wstr.h"
#include "language/eval.h"
#include "language/eval_host.h"
#include "language/obj_new.h"
#include "language/obj_support.h"
#include "language/parse_internal.h"

namespace {

// Checked once a list has been parsed: 999 statements pass, and the 1000th makes the whole list
// fail.
constexpr int k_maxStatements = 999;
// ParseFor sets this bit on the finished FOR call. It has to be the bit that IsDownTo tests
// through k_stmtFlagDownTo, or the loop would count the wrong way.
constexpr uint8_t k_flagDownTo = 0x08;
// User functions mark export with 0x02. On a call 0x02 would claim a store word, so an
// EXPORT declaration written with the word EXPORT is marked with 0x08 instead.
constexpr uint8_t k_flagExported = 0x02;
constexpr uint8_t k_flagExportWritten = 0x08;

}  // namespace

// statement list -> { [comment] statement [';'] } up to a boundary word or the end; the
// statements become a program object (at the top: one statement alone).
bool TParser::ParseStatementList(bool top) {
    // Each parsed statement leaves one object on the parser's stack, so the depth above this base
    // is the number of statements in this list. Nested lists take their own base and leave a
    // single program object.
    size_t base = Depth();
    size_t scope = m_scope.size();
    // A statement not followed by ';' ends the list. What stands there is judged by the caller,
    // which expects a keyword such as END or, in ParseTop, the end of the text.
    for (;;) {
        SkipSpace();
        if (AtBoundary()) break;
        if (SkipComment(u'\n')) continue;
        if (!ParseStatement()) return false;
        SkipSpace();
        if (!Take(u';')) break;
    }
    m_scope.resize(scope);  // LOCAL names end with their list
    size_t count = Depth() - base;
    if (count > size_t(k_maxStatements)) return Fail(k_errInsufficientMemory);
    // A lone statement at the top stays on the stack as it is, not wrapped in a program object.
    if (top && count == 1) return true;
    // Text without a statement is an error at the top, reported at the start of the text; a nested
    // list may be empty and becomes a program of no items.
    if (top && count == 0) {
        m_pos = m_start;
        return Fail(k_errInvalidInput);
    }
    // The items are read straight from the parser's stack, so they must stay there until the
    // program object is made; they are popped only after that succeeds.
    TQVObj** items = m_objects.data() + base;
    TQVObj* program = ObjNewProgramFrom(items, int(count));
    if (ObjIsError(program)) return Push(program);
    for (size_t i = 0; i < count; ++i) Pop();
    return Push(program);
}

// statement -> IF | IFERR | FOR | WHILE | REPEAT | RETURN | BREAK | CONTINUE | KILL | LOCAL |
//              expression
bool TParser::ParseStatement() {
    if (!Enter()) return false;
    bool ok;
    // IF is tried before IFERR, which relies on TakeKeyword refusing a word that merely begins
    // with the keyword.
    if (TakeKeyword(u"IF"))
        ok = ParseIf(parserow::k_if);
    else if (TakeKeyword(u"IFERR"))
        ok = ParseIf(parserow::k_iferr);
    else if (TakeKeyword(u"FOR"))
        ok = ParseFor();
    else if (TakeKeyword(u"WHILE"))
        ok = ParseWhile();
    else if (TakeKeyword(u"REPEAT"))
        ok = ParseRepeat();
    else if (TakeKeyword(u"RETURN"))
        ok = ParseOptionalValue(parserow::k_return);
    else if (TakeKeyword(u"BREAK"))
        ok = ParseOptionalValue(parserow::k_break);
    else if (TakeKeyword(u"CONTINUE"))
        ok = ParseOptionalValue(parserow::k_continue);
    else if (TakeKeyword(u"KILL")) {
        // The ';' is required but not taken, because ParseStatementList takes it as the end of the
        // statement.
        SkipSpace();
        ok = *m_pos == u';' ? Push(ObjNewCall(ParseRow(parserow::k_kill), nullptr, 0))
                            : Fail(k_errSyntax);
    } else if (TakeKeyword(u"LOCAL")) {
        ok = ParseDeclarations(parserow::k_local, 0);
        SkipSpace();
        ok = ok && (*m_pos == u';' || Fail(k_errSyntax));
    } else {
        ok = ParseExpression();
    }
    if (ok) Leave();
    return ok;
}

namespace {

// Fail yields false, so a missing keyword records the syntax error and ends the caller's && chain
// in one step.
bool ExpectKeyword(TParser& p, const char16_t* keyword) {
    p.SkipSpace();
    return p.TakeKeyword(keyword) || p.Fail(k_errSyntax);
}

}  // namespace

// IF c THEN s1 [ELSE s2] END; IFERR s0 THEN s1 [ELSE s2] END
bool TParser::ParseIf(int row) {
    // IF tests an expression, while IFERR protects a whole statement list; either way one operand
    // lies on the stack before THEN.
    bool first = row == parserow::k_if ? ParseExpression() : ParseStatementList(false);
    if (!first || !ExpectKeyword(*this, u"THEN") || !ParseStatementList(false)) return false;
    SkipSpace();
    // The operand count tells the routines whether there is an ELSE: StmtIf and StmtIfErr run
    // args[2] only when the count is 3.
    int n = 2;
    if (TakeKeyword(u"ELSE")) {
        if (!ParseStatementList(false)) return false;
        n = 3;
    }
    return ExpectKeyword(*this, u"END") && BuildCall(ParseRow(row), n);
}

// FOR v FROM a (TO | DOWNTO) b [STEP d] DO s END
bool TParser::ParseFor() {
    SkipSpace();
    // The variable is pushed as an operand, not evaluated. Whether it can be written is settled at
    // run time by LoopVariable, which refuses a call with arguments.
    if (!ParseNameOrCall() || !ExpectKeyword(*this, u"FROM") || !ParseExpression()) return false;
    SkipSpace();
    bool down = TakeKeyword(u"DOWNTO");
    if (!down && !ExpectKeyword(*this, u"TO")) return false;
    if (!ParseExpression()) return false;
    SkipSpace();
    if (TakeKeyword(u"STEP")) {
        if (!ParseExpression()) return false;
    } else if (!Push(ObjStaticOne())) {
        return false;
    }
    if (!ExpectKeyword(*this, u"DO") || !ParseStatementList(false)) return false;
    if (!ExpectKeyword(*this, u"END") || !BuildCall(ParseRow(parserow::k_for), 5)) return false;
    if (down) Top()->m_flags |= k_flagDownTo;
    return true;
}

// WHILE c DO s END
bool TParser::ParseWhile() {
    return ParseExpression() && ExpectKeyword(*this, u"DO") && ParseStatementList(false) &&
           ExpectKeyword(*this, u"END") && BuildCall(ParseRow(parserow::k_while), 2);
}

// REPEAT s UNTIL c [END]; END may be left out when ';' follows c.
bool TParser::ParseRepeat() {
    // The body comes first and the condition second, as StmtUntil expects. The body's list has
    // closed its scope by the time the condition is parsed, so BindLocal can't tie a name in the
    // condition to a LOCAL of the body.
    if (!ParseStatementList(false) || !ExpectKeyword(*this, u"UNTIL") || !ParseExpression()) {
        return false;
    }
    SkipSpace();
    if (*m_pos != u';' && !ExpectKeyword(*this, u"END")) return false;
    return BuildCall(ParseRow(parserow::k_until), 2);
}

// RETURN [e]; BREAK [n]; CONTINUE [n] -- the ';' is required and left for the list.
bool TParser::ParseOptionalValue(int row) {
    SkipSpace();
    int n = 0;
    // With no value the call gets no operands: StmtReturn then hands on zero, and BREAK and
    // CONTINUE act on one level.
    if (*m_pos != u';') {
        if (*m_pos == 0 || AtBoundary() || !ParseExpression()) return Fail(k_errSyntax);
        n = 1;
        SkipSpace();
    }
    if (*m_pos != u';') return Fail(k_errSyntax);
    return BuildCall(ParseRow(row), n);
}

// declarations -> name [ (':=' | '=') expression ] { separator ... }, at most 8 names,
// without repeats; a name without a value gets the shared zero.
bool TParser::ParseDeclarations(int row, uint8_t callFlags) {
    // Names and values are pushed in turn, giving two operands per name: LOCAL a:=1,b; builds a
    // call of four, a, 1, b and 0.
    std::vector<std::u16string> names;
    for (;;) {
        SkipSpace();
        int n = NameLength();
        if (n == 0 || n > k_parseMaxNameLength) return Fail(k_errSyntax);
        std::u16string name(m_pos, size_t(n));
        for (const std::u16string& s : names) {
            if (s == name) return Fail(k_errSyntax);
        }
        if (names.size() == size_t(k_parseMaxDeclarations)) return Fail(k_errSyntax);
        // Program variables must not clash with commands, reserved names or earlier definitions.
        // LOCAL names skip this test and may hide them.
        if (row == parserow::k_export && !ParseNameIsFree(name.c_str(), false, this)) {
            return Fail(k_errSyntax);
        }
        names.push_back(name);
        if (!Push(ObjNewIdentifier(m_pos, n))) return false;
        m_pos += n;
        SkipSpace();
        if (Take(u':')) {
            if (!Take(u'=')) return Fail(k_errSyntax);
            if (!ParseExpression()) return false;
        } else if (Take(u'=')) {
            if (!ParseExpression()) return false;
        } else if (!Push(ObjStaticZero())) {
            return false;
        }
        SkipSpace();
        if (!Take(m_listSeparator)) break;
    }
    if (!BuildCall(ParseRow(row), int(2 * names.size()))) return false;
    Top()->m_flags |= callFlags;
    // The names enter the scope after their values were parsed, so in LOCAL x:=x the right-hand x
    // can't be bound to the new x, only to an outer one.
    if (row == parserow::k_local) {
        OpenLocalBlock(names);
    } else {
        for (const std::u16string& s : names) m_definitions.push_back({s, 0, 2, false, false});
    }
    return true;
}

// Names opened together share a block number, one above the innermost open block, and are told
// apart by their position. With parameters a and b in block 0 at indexes 0 and 1, a following
// LOCAL c gets block 1, index 0.
void TParser::OpenLocalBlock(const std::vector<std::u16string>& names) {
    // A block with no names adds none at run time either.
    int block = m_scope.empty() ? 0 : m_scope.back().m_block + 1;
    for (size_t i = 0; i < names.size(); ++i) m_scope.push_back({names[i], block, int(i)});
}

// Ties a call to a local's position, so that it need not be found by name. A name that is not in
// scope, or that carries a prefix, leaves the call unbound.
void TParser::BindLocal(TQVObj* call) const {
    const TQVObj* id = ObjCallAux(call);
    if (m_scope.empty() || ObjIdentPrefixLength(id) > 0) return;
    std::u16string_view name(ObjIdentName(id), ObjIdentNameLength(id));
    // Searching from the end finds the innermost declaration first, so an inner name hides an
    // outer one.
    for (size_t i = m_scope.size(); i-- > 0;) {
        const TParseLocal& local = m_scope[i];
        if (local.m_name != name) continue;
        // Counts blocks outward from the innermost open one: with c in block 1 and a in block 0, a
        // is bound with 1 and c with 0.
        int between = m_scope.back().m_block - local.m_block;
        if (between <= k_evalMaxBoundBlocks && local.m_index <= 0xFF)
            ObjSetCallBinding(call, EvalLocalBinding(between, local.m_index));
        // The search stops at the first match even when it is too far out to bind; going on could
        // bind the call to a hidden variable of the same name.
        return;
    }
}

// program file -> { [comment] definition }
bool TParser::ParseProgramFile() {
    // Unlike a statement list at the top, a program file may be empty, and the result is a program
    // object even for a single definition.
    size_t base = Depth();
    for (;;) {
        SkipSpace();
        if (*m_pos == 0) break;
        if (SkipComment(u'\r')) continue;
        if (!ParseDefinition()) return false;
    }
    size_t count = Depth() - base;
    TQVObj* program = ObjNewProgramFrom(m_objects.data() + base, int(count));
    if (ObjIsError(program)) return Push(program);
    for (size_t i = 0; i < count; ++i) Pop();
    return Push(program);
}

// definition -> [EXPORT] [(VIEW | VIEWS) title [separator]] (function | declarations ';')
bool TParser::ParseDefinition() {
    bool exported = TakeKeyword(u"EXPORT");
    SkipSpace();
    std::u16string title;
    bool titled = false;
    if (TakeKeyword(u"VIEW") || TakeKeyword(u"VIEWS")) {
        SkipSpace();
        if (!Take(u'"')) return Fail(k_errSyntax);
        while (*m_pos && *m_pos != u'"') title += *m_pos++;
        if (!Take(u'"') || title.size() > size_t(k_parseMaxTitleLength)) return Fail(k_errSyntax);
        titled = true;
        SkipSpace();
        // The separator after the title is optional, so the result is ignored.
        Take(m_listSeparator);
        SkipSpace();
    }
    int n = NameLength();
    if (n == 0 || n > k_parseMaxNameLength) return Fail(k_errSyntax);
    std::u16string name(m_pos, size_t(n));
    // Looks past the name without moving m_pos, because ParseDeclarations reads the name again
    // itself.
    const char16_t* after = m_pos + n;
    while (*after && IsSpace(*after)) ++after;
    // A name followed directly by ';' is a variable only after EXPORT: "EXPORT x;" declares a
    // variable, "f;" announces a function.
    bool variables = *after == u':' || *after == u'=' || *after == m_listSeparator ||
                     (*after == u';' && exported);
    if (variables) {
        if (titled) return Fail(k_errSyntax);
        if (!ParseDeclarations(parserow::k_export, exported ? k_flagExportWritten : 0))
            return false;
        SkipSpace();
        return Take(u';') || Fail(k_errSyntax);
    }
    m_pos += n;
    return ParseFunction(name, exported, titled ? title.c_str() : nullptr);
}

// function -> name [ '(' parameters ')' ] ( ';' | BEGIN statements END ';' )
bool TParser::ParseFunction(const std::u16string& name, bool exported, const char16_t* title) {
    std::vector<std::u16string> params;
    SkipSpace();
    if (Take(u'(')) {
        SkipSpace();
        while (!Take(u')')) {
            int n = NameLength();
            if (n == 0 || n > k_parseMaxNameLength) return Fail(k_errSyntax);
            std::u16string p(m_pos, size_t(n));
            // Parameters are checked against the shorter command range and without the parser, so
            // one may share its name with an earlier definition of the program.
            if (!ParseNameIsFree(p.c_str(), true, nullptr)) return Fail(k_errSyntax);
            for (const std::u16string& q : params) {
                if (q == p) return Fail(k_errSyntax);
            }
            params.push_back(p);
            m_pos += n;
            SkipSpace();
            if (Take(m_listSeparator))
                SkipSpace();
            else if (*m_pos != u')')
                return Fail(k_errSyntax);
        }
    }
    if (title && !params.empty()) return Fail(k_errSyntax);
    SkipSpace();
    // A forward declaration leaves just an identifier in the program. Its parameters were checked
    // but are not kept, and repeating the declaration is accepted, since IsDefined lets forward
    // entries pass.
    if (Take(u';')) {
        if (exported || !ParseNameIsFree(name.c_str(), false, this)) return Fail(k_errSyntax);
        m_definitions.push_back({name, 0, 16, true, true});
        return Push(ObjNewIdentifier(name.c_str(), int(name.size())));
    }
    if (!ParseNameIsFree(name.c_str(), false, this)) return Fail(k_errSyntax);
    if (!TakeKeyword(u"BEGIN")) return Fail(k_errSyntax);
    int arity = int(params.size());
    // The real definition replaces forward entries before the body is parsed, so the body can
    // already find its own function. Left in place, a forward entry would be found first by
    // IsDefined and let the name be defined twice.
    std::erase_if(m_definitions, [&](const TParseDefinition& d) { return d.m_name == name; });
    m_definitions.push_back({name, arity, arity, true, false});
    size_t scope = m_scope.size();
    OpenLocalBlock(params);
    bool ok = ParseStatementList(false) && ExpectKeyword(*this, u"END");
    // Restored before the result is looked at, so the parameters leave the scope on failure too.
    m_scope.resize(scope);
    if (!ok) return false;
    SkipSpace();
    if (!Take(u';')) return Fail(k_errSyntax);
    // Off the stack, the body is this method's to free on each failure until the function object
    // exists.
    TQVObj* body = Pop();
    // The function's name comes first and the parameters follow, so the array holds one more entry
    // than arity.
    std::vector<TQVObj*> ids;
    ids.push_back(ObjNewIdentifier(name.c_str(), int(name.size())));
    for (const std::u16string& p : params)
        ids.push_back(ObjNewIdentifier(p.c_str(), int(p.size())));
    for (TQVObj* id : ids) {
        if (ObjIsError(id)) {
            for (TQVObj* o : ids) ObjFreeIfUnused(o);
            ObjFreeIfUnused(body);
            return Fail(k_errInsufficientMemory);
        }
    }
    TQVObj* function = ObjNewUserFunction(ids.data(), arity, title, body);
    if (ObjIsError(function)) {
        ObjFreeIfUnused(body);
        return Push(function);
    }
    if (exported) function->m_flags |= k_flagExported;
    return Push(function);
}

// With allowForward a merely announced name counts as undefined, which lets its real definition
// follow. The first matching entry decides.
bool TParser::IsDefined(const char16_t* name, bool allowForward) const {
    for (const TParseDefinition& d : m_definitions) {
        if (d.m_name == name) return !(allowForward && d.m_forward);
    }
    return false;
}

TQVObj* TParser::ParseTop(bool programFile) {
    bool ok = programFile ? ParseProgramFile() : ParseStatementList(true);
    if (ok) {
        SkipSpace();
        // Catches what the list stopped at, such as a stray END, and makes sure exactly one object
        // is left to return.
        if (*m_pos != 0 || Depth() != 1) ok = Fail(k_errSyntax);
        ok = ok && CheckStoredDepth();
    }
    if (!ok) {
        // Codes up to 1 don't denote an error, so a failure that left one is reported as an
        // invalid object.
        int code = m_error <= 1 ? k_errInvalidObject : m_error;
        return ObjErrorObject(code);
    }
    return Pop();
}

// The error position points into the caller's text and is written only when parsing fails; for
// null text it stays untouched.
TQVObj* ParseText(const char16_t* text, const char16_t** errorPosition, bool programFile,
                  TParseResolver resolver, void* context) {
    if (!text) return ObjErrorObject(k_errInvalidInput);
    TParser parser(text, resolver, context);
    TQVObj* result = parser.ParseTop(programFile);
    if (ObjIsError(result) && errorPosition) {
        *errorPosition = parser.Cursor();
    }
    return result;
}

TQVObj* ParseAndEvaluate(const char16_t* text) {
    TQVObj* parsed = ParseText(text, nullptr, false, nullptr, nullptr);
    if (ObjIsError(parsed)) return parsed;
    // The evaluator releases what it is given, so the expression is held while it runs. The value
    // is held before the expression goes, as it may be part of it, and its count is then dropped
    // without freeing it for the caller.
    ObjAddRef(parsed);
    TQVObj* value = EvalObject(parsed);
    ObjAddRef(value);
    ObjRelease(parsed);
    ObjDropRef(value);
    return value;
}

bool ParseAndAssign(TQVObj* value, const char16_t* nameText) {
    TQVObj* target = ParseText(nameText, nullptr, false, nullptr, nullptr);
    // A parse error is no call either, so this test also covers text that failed to parse.
    if (!ObjIsCall(target)) {
        ObjFreeIfUnused(target);
        return false;
    }
    TQVObj* store = ObjNewCall2(&k_cmdTable[14], target, value);
    if (ObjIsError(store)) {
        ObjFreeIfUnused(target);
        return false;
    }
    ObjAddRef(store);
    TQVObj* result = EvalObject(store);
    bool ok = !ObjIsError(result);
    // The result may be an object the store call holds, so it gets its own hold before the call is
    // released.
    ObjAddRef(result);
    ObjRelease(store);
    ObjRelease(result);
    return ok;
}

// Compares the name exactly with the command rows from 0 to last, then asks the host, then the
// parser's definitions. A null parser skips that last step.
bool ParseNameIsFree(const char16_t* name, bool commandsOnly, const TParser* parser) {
    int last = commandsOnly ? 253 : 326;
    for (int row = 0; row <= last; ++row) {
        if (std::u16string_view(k_cmdTable[row].m_name) == name) return false;
    }
    if (EvalHost().m_appReservesName(name, commandsOnly)) return false;
    return !(parser && parser->IsDefined(name, true));
}
