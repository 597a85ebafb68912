// The to-text forms of the statements: IF and IFERR, WHILE, REPEAT ... UNTIL, FOR, the words
// with an optional value (RETURN, BREAK, CONTINUE) and the declarations (LOCAL, EXPORT). A
// leading space is dropped at the start of the text or after white space.

#include "decimal/dec_intparts.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/stmt_routines.h"
#include "language/to_text.h"

namespace {

bool Part(TObjTextBuilder* b, const char16_t* word, const TQVObj* obj) {
    return b->Append(word) && ObjFormat(obj, b);
}

bool IsNumberOne(const TQVObj* o) {
    TDecimal d, one{};
    if (!ObjIsReal(o) || !ObjGetReal(o, &d)) return false;
    one = *ObjReal(ObjStaticOne());
    return !DecLess(d, one) && !DecLess(one, d);
}

bool IsRealZero(const TQVObj* o) {
    TDecimal d;
    return ObjIsReal(o) && ObjGetReal(o, &d) && DecIsZero(d);
}

}  // namespace

// " IF c THEN t [ELSE e] END " (and IFERR).
bool ObjTextIf(const TQVObj* call, TObjTextBuilder* b) {
    TQVObj* const* args = ObjCallArgs(call);
    if (!b->Append(u" ") || !b->Append(ObjCallRecord(call)->m_name)) return false;
    if (!Part(b, u" ", args[0]) || !Part(b, u" THEN ", args[1])) return false;
    if (ObjCallArgCount(call) == 3 && !Part(b, u" ELSE ", args[2])) return false;
    return b->Append(u" END ");
}

bool ObjTextWhile(const TQVObj* call, TObjTextBuilder* b) {
    TQVObj* const* args = ObjCallArgs(call);
    return Part(b, u" WHILE ", args[0]) && Part(b, u" DO ", args[1]) && b->Append(u" END ");
}

bool ObjTextRepeat(const TQVObj* call, TObjTextBuilder* b) {
    TQVObj* const* args = ObjCallArgs(call);
    return Part(b, u" REPEAT ", args[0]) && Part(b, u" UNTIL ", args[1]) && b->Append(u" END ");
}

bool ObjTextFor(const TQVObj* call, TObjTextBuilder* b) {
    TQVObj* const* args = ObjCallArgs(call);
    bool down = (call->m_flags & k_stmtFlagDownTo) != 0;
    if (!Part(b, u" FOR ", args[0]) || !Part(b, u" FROM ", args[1])) return false;
    if (!Part(b, down ? u" DOWNTO " : u" TO ", args[2])) return false;
    if (!IsNumberOne(args[3]) && !Part(b, u" STEP ", args[3])) return false;
    return Part(b, u" DO ", args[4]) && b->Append(u" END ");
}

// RETURN, BREAK, CONTINUE: the word alone, or the word, a space and the value.
bool ObjTextWordAndValue(const TQVObj* call, TObjTextBuilder* b) {
    if (!b->Append(ObjCallRecord(call)->m_name)) return false;
    if (ObjCallArgCount(call) == 0) return true;
    return Part(b, u" ", ObjCallArgs(call)[0]);
}

// LOCAL and EXPORT: "LOCAL a:= 1, b" (a value of real zero is left out).
bool ObjTextDeclaration(const TQVObj* call, TObjTextBuilder* b) {
    TQVObj* const* args = ObjCallArgs(call);
    if (!b->Append(ObjCallRecord(call)->m_name) || !b->Append(u' ')) return false;
    for (int i = 0; i + 1 < ObjCallArgCount(call); i += 2) {
        if (i > 0 && !b->Append(u", ")) return false;
        if (!ObjFormat(args[i], b)) return false;
        if (!IsRealZero(args[i + 1]) && !Part(b, u":= ", args[i + 1])) return false;
    }
    return true;
}
