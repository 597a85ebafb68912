// The rewriting walk over an object without evaluating it (app functions replaced by their
// definitions, built-in variables by their values), and the collection of the variable names
// an expression refers to.

#include <string>
#include <vector>

#include "decimal/wstr.h"
#include "language/eval.h"
#include "language/eval_substitute.h"
#include "language/obj_edit.h"
#include "language/obj_new.h"
#include "language/obj_support.h"
#include "language/parse.h"
#include "language/stmt_routines.h"

namespace {

TEvalAppDefinition s_appDefinition = nullptr;

// The app functions being expanded, innermost first: a definition that reaches one of them
// again refers to itself.
struct TExpanding {
    char16_t m_name[2];
    const TExpanding* m_outer;
};

struct TWalk {
    TEvalRewritePredicate m_predicate;
    int m_options;
    void* m_context;
};

TQVObj* Rewrite(TQVObj* obj, int depth, const TWalk& walk, const TExpanding* expanding);

bool IsBuiltinVariableRow(const TCmdRecord* record) {
    int row = CmdRowIndex(record);
    return row >= 0 && record->m_maxArgs == 0 && record->Category() >= 0x19 &&
           record->Category() <= 0x1E;
}

TQVObj* RewriteItems(TQVObj* obj, int depth, const TWalk& walk, const TExpanding* expanding) {
    int n = ObjItemCount(obj);
    TQVObj* copy = nullptr;
    for (int i = 0; i < n; ++i) {
        TQVObj* item = ObjItems(obj)[i];
        TQVObj* changed = Rewrite(item, depth - 1, walk, expanding);
        if (ObjIsError(changed) && !ObjIsError(item)) {
            ObjFreeIfUnused(copy);
            return changed;
        }
        if (changed == item) continue;
        if (!copy) {
            copy = ObjIsList(obj) ? ObjNewListFrom(ObjItems(obj), n)
                                  : ObjNewProgramFrom(ObjItems(obj), n);
            if (ObjIsError(copy)) {
                ObjFreeIfUnused(changed);
                return copy;
            }
        }
        ObjSetItemRelease(copy, i, changed);
    }
    return copy ? copy : obj;
}

TQVObj* RewriteCall(TQVObj* obj, int depth, const TWalk& walk, const TExpanding* expanding) {
    const TCmdRecord* record = ObjCallRecord(obj);
    int n = ObjCallArgCount(obj);
    const int options = walk.m_options;
    if ((options & k_evalRewriteVariables) && n == 0 && record && IsBuiltinVariableRow(record) &&
        record->m_evaluate) {
        TQVObj* slots[2] = {nullptr, ObjStaticZero()};
        return record->m_evaluate(record, slots, 0);
    }
    // The target of a store (E1:=..., ...►F1) names the variable: it is no use of its value.
    int target = -1;
    if (record && record->m_evaluate == StmtAssign) target = 0;
    if (record && record->m_evaluate == StmtStoreInto) target = 1;
    TQVObj* args[k_objCallMaxArgs];
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        TQVObj* arg = ObjCallArgs(obj)[i];
        args[i] = arg;
        if (i == target) continue;
        if ((options & k_evalRewriteMaskedOnly) && record &&
            (i >= 16 || !(record->m_evaluated & (1u << i)))) {
            continue;
        }
        args[i] = Rewrite(arg, depth - 1, walk, expanding);
        if (ObjIsError(args[i]) && !ObjIsError(arg)) {
            for (int j = 0; j < i; ++j) {
                if (args[j] != ObjCallArgs(obj)[j]) ObjFreeIfUnused(args[j]);
            }
            return args[i];
        }
        changed |= args[i] != arg;
    }
    if (!changed) return obj;
    TQVObj* copy =
        record ? ObjNewCall(record, args, n) : ObjNewNamedCall(ObjClone(ObjCallAux(obj)), args, n);
    if (ObjIsError(copy)) {
        for (int i = 0; i < n; ++i) {
            if (args[i] != ObjCallArgs(obj)[i]) ObjFreeIfUnused(args[i]);
        }
    }
    return copy;
}

// The independent variable of an app function taking one argument, by its letter: X for F,
// θ for R, N for U, T for X and Y; null for any other letter.
const char16_t* IndependentVariable(char16_t letter) {
    switch (letter) {
        case u'F':
            return u"X";
        case u'R':
            return u"\u03B8";
        case u'U':
            return u"N";
        case u'X':
        case u'Y':
            return u"T";
        default:
            return nullptr;
    }
}

// Whether the call has the shape of an app function: a letter and a digit, with one argument
// for F, R, U, X and Y, with none for E. The name goes to `name`. A store into the name (E1:=
// ...) is no use of its definition.
bool AppFunctionShape(const TQVObj* call, char16_t name[2]) {
    if (call->m_flags & k_objFlagStoreCall) return false;
    const TCmdRecord* record = ObjCallRecord(call);
    const char16_t* text = nullptr;
    int n = 0;
    if (record) {
        text = record->m_name;
        n = text ? int(WStrLen(text)) : 0;
    } else if (const TQVObj* id = ObjCallAux(call); id && ObjIsIdentifier(id)) {
        text = ObjIdentName(id);
        n = ObjIdentNameLength(id);
    }
    if (n != 2 || text[1] < u'0' || text[1] > u'9') return false;
    name[0] = text[0];
    name[1] = text[1];
    const int args = ObjCallArgCount(call);
    if (text[0] == u'E') return args == 0;
    return args == 1 && IndependentVariable(text[0]) != nullptr;
}

// The stored definition of the app function the call names (borrowed; an error object when
// the app has none), or null when the name is no app function's.
TQVObj* AppDefinition(const TQVObj* call) {
    if (!s_appDefinition) return nullptr;
    const TCmdRecord* record = ObjCallRecord(call);
    bool resolved = false;
    if (!record) {
        if (!EvalResolveCallName(nullptr, call, &record, false)) return nullptr;
        resolved = true;
    }
    TQVObj* definition = record->m_maxArgs <= 1 ? s_appDefinition(record) : nullptr;
    if (resolved) CmdReleaseRecord(record);
    return definition;
}

// A name no parsed text can hold: it stands for the argument while the definition is
// rewritten, so that the argument (rewritten already, outside this expansion) is not walked
// again and the definition's variable is never taken for a built-in variable.
TQVObj* ArgumentMarker() {
    static const char16_t k_name[] = {0x0001, 0};
    return ObjNewIdentifier(k_name, 1);
}

// definition with `variable` replaced by `value`, all three held by the caller; the result is
// held for the caller (released with ObjRelease).
TQVObj* HeldSubstitute(TQVObj* expression, const TQVObj* variable, TQVObj* value) {
    TQVObj* result = EvalSubstitute(expression, variable, value);
    ObjAddRef(result);
    return result;
}

// The call of an app function replaced by its definition, the definition's variable bound to
// the rewritten argument and the definition rewritten one level deeper with the function's
// name guarded. A definition that reaches a function being expanded refers to itself, which
// would never end: error 38, as a recursion too deep for the evaluator.
TQVObj* ExpandAppFunction(TQVObj* call, const char16_t name[2], TQVObj* definition, int depth,
                          const TWalk& walk, const TExpanding* expanding) {
    for (const TExpanding* e = expanding; e; e = e->m_outer) {
        if (e->m_name[0] == name[0] && e->m_name[1] == name[1])
            return ObjErrorObject(k_errInsufficientMemory);
    }
    if (ObjIsError(definition)) return definition;
    const TExpanding inner{{name[0], name[1]}, expanding};
    if (name[0] == u'E') return Rewrite(definition, depth - 1, walk, &inner);

    TQVObj* argument = Rewrite(ObjCallArgs(call)[0], depth - 1, walk, expanding);
    if (ObjIsError(argument)) return argument;
    ObjAddRef(argument);
    TQVObj* variable = ParseText(IndependentVariable(name[0]), nullptr, false, nullptr, nullptr);
    ObjAddRef(variable);
    TQVObj* marker = ArgumentMarker();
    ObjAddRef(marker);
    TQVObj* result = nullptr;
    if (ObjIsError(variable)) {
        result = variable;
    } else if (ObjIsError(marker)) {
        result = marker;
    }
    if (!result) {
        TQVObj* body = HeldSubstitute(definition, variable, marker);
        if (!ObjIsError(body)) {
            TQVObj* bound = body;
            body = Rewrite(bound, depth - 1, walk, &inner);
            ObjAddRef(body);
            ObjRelease(bound);
        }
        if (ObjIsError(body)) {
            result = body;
        } else {
            result = HeldSubstitute(body, marker, argument);
            ObjRelease(body);
        }
    } else {
        ObjAddRef(result);
    }
    ObjRelease(marker);
    ObjRelease(variable);
    ObjRelease(argument);
    // Handed back with the count it has apart from this expansion (0 when new).
    ObjDropRef(result);
    return result;
}

TQVObj* Rewrite(TQVObj* obj, int depth, const TWalk& walk, const TExpanding* expanding) {
    if (!obj || depth <= 1) return obj;
    if (walk.m_predicate && !walk.m_predicate(obj, walk.m_context)) return obj;
    switch (obj->m_type) {
        case k_objList:
        case k_objProgram:
            return RewriteItems(obj, depth, walk, expanding);
        case k_objCall: {
            char16_t name[2];
            if (AppFunctionShape(obj, name)) {
                if (TQVObj* definition = AppDefinition(obj))
                    return ExpandAppFunction(obj, name, definition, depth, walk, expanding);
            }
            return RewriteCall(obj, depth, walk, expanding);
        }
        case k_objUnit: {
            TQVObj* value = ObjUnitValue(obj);
            TQVObj* changed = Rewrite(value, depth - 1, walk, expanding);
            if (changed == value || ObjIsError(changed)) return changed == value ? obj : changed;
            return ObjNewUnit(ObjUnitName(obj), ObjUnitNameLength(obj), ObjUnitFactors(obj),
                              ObjUnitFactorBytes(obj), changed);
        }
        default:
            return obj;
    }
}

void AddName(std::u16string& names, int& count, const std::u16string& name) {
    size_t at = 0;
    while (at < names.size()) {
        size_t end = names.find(u'\0', at);
        if (names.compare(at, end - at, name) == 0) return;
        at = end + 1;
    }
    names += name;
    names += u'\0';
    ++count;
}

std::u16string IdentifierText(const TQVObj* id) {
    std::u16string text;
    if (ObjIdentPrefixLength(id) > 0) {
        text.assign(ObjIdentPrefix(id), ObjIdentPrefixLength(id));
        text += u'.';
    }
    text.append(ObjIdentName(id), ObjIdentNameLength(id));
    return text;
}

}  // namespace

TQVObj* EvalWithOptions(TQVObj* obj, int depth, TEvalRewritePredicate predicate, int options,
                        void* context) {
    return Rewrite(obj, depth, TWalk{predicate, options, context}, nullptr);
}

void EvalSetAppDefinitionLookup(TEvalAppDefinition lookup) { s_appDefinition = lookup; }

int EvalCollectNames(TQVObj* obj, char16_t** names) {
    *names = nullptr;
    TQVObj* rewritten = EvalWithOptions(obj, 40, nullptr, 0, nullptr);
    if (ObjIsError(rewritten)) rewritten = obj;
    std::u16string text;
    int count = 0;
    std::vector<const TQVObj*> pending{rewritten};
    while (!pending.empty()) {
        const TQVObj* o = pending.back();
        pending.pop_back();
        if (!o) continue;
        switch (o->m_type) {
            case k_objList:
            case k_objProgram:
                for (int i = ObjItemCount(o) - 1; i >= 0; --i) pending.push_back(ObjItems(o)[i]);
                break;
            case k_objIdentifier:
                AddName(text, count, IdentifierText(o));
                break;
            case k_objUnit:
                pending.push_back(ObjUnitValue(o));
                break;
            case k_objCall: {
                const TCmdRecord* record = ObjCallRecord(o);
                int n = ObjCallArgCount(o);
                if (n == 0 && record && record->m_store) AddName(text, count, record->m_name);
                if (n == 0 && !record && ObjIsIdentifier(ObjCallAux(o))) {
                    AddName(text, count, IdentifierText(ObjCallAux(o)));
                }
                for (int i = n - 1; i >= 0; --i) pending.push_back(ObjCallArgs(o)[i]);
                break;
            }
            default:
                break;
        }
    }
    if (rewritten != obj) ObjFreeIfUnused(rewritten);
    *names = new char16_t[text.size() + 1];
    text.copy(*names, text.size());
    (*names)[text.size()] = 0;
    return count;
}
