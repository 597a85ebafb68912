// What a user does with an object a reader hands back: print it and, when it is a plain
// value, compute with it (x+x, 1/x, LN(x), x^2, √x). Shared by the fuzz entries and by the
// tests that run the reader corpus and its mutations, so that a value a reader lets through
// is seen by the printer and the arithmetic, not only written back.
#pragma once

#include <cstdlib>
#include <vector>

#include "language/cmd_table.h"
#include "language/eval.h"
#include "language/obj_new.h"
#include "language/to_text.h"

namespace reader_use {

// True when evaluating the tree runs nothing: no calls, programs, user functions or names
// (a read program could loop or wait for a key). Walks with an explicit stack.
inline bool IsPlainValue(const TQVObj* root) {
    std::vector<const TQVObj*> pending{root};
    while (!pending.empty()) {
        const TQVObj* o = pending.back();
        pending.pop_back();
        if (!o) return false;
        switch (o->m_type) {
            case k_objList:
                for (int i = 0; i < ObjItemCount(o); ++i) pending.push_back(ObjItems(o)[i]);
                break;
            case k_objUnit:
                pending.push_back(ObjUnitValue(o));
                break;
            case k_objReal:
            case k_objInteger:
            case k_objString:
            case k_objComplex:
            case k_objMatrix:
            case k_objError:
                break;
            default:
                return false;
        }
    }
    return true;
}

// The object's text in the current settings; the text itself is not judged here.
inline void Print(const TQVObj* o) { ObjFreeText(ObjToText(o)); }

// Evaluates the operator row `name` on a and b (b may be null for a function of one
// argument) and prints the result.
inline void Apply(const char16_t* name, TQVObj* a, TQVObj* b) {
    const TCmdRecord* record = CmdFindByName(name);
    if (!record) std::abort();  // the rows used here are built in
    TQVObj* args[2] = {a, b};
    TQVObj* call = ObjNewCall(record, args, b ? 2 : 1);
    ObjAddRef(call);
    TQVObj* value = EvalObject(call);
    ObjAddRef(value);
    Print(value);
    ObjRelease(value);
    ObjRelease(call);
}

// Prints o and computes with it as a user would; o stays the caller's with its count as it
// was (held here while the calls hold it too).
inline void Use(TQVObj* o) {
    ObjAddRef(o);
    Print(o);
    if (IsPlainValue(o)) {
        Apply(u"+", o, o);
        Apply(u"/", ObjIntObject(1), o);
        Apply(u"LN", o, nullptr);
        Apply(u"^", o, ObjIntObject(2));
        Apply(u"\u221A", o, nullptr);
    }
    ObjDropRef(o);
}

}  // namespace reader_use
