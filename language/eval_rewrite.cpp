// The rewriting walk over an object without evaluating it, and the collection of the variable
// names an expression refers to.

#include <string>
#include <vector>

#include "language/eval.h"
#include "language/obj_edit.h"
#include "language/obj_new.h"
#include "language/obj_support.h"

namespace {

bool IsBuiltinVariableRow(const TCmdRecord* record) {
    int row = CmdRowIndex(record);
    return row >= 0 && record->m_maxArgs == 0 && record->Category() >= 0x19 &&
           record->Category() <= 0x1E;
}

TQVObj* RewriteItems(TQVObj* obj, int depth, TEvalRewritePredicate predicate, int options,
                     void* context) {
    int n = ObjItemCount(obj);
    TQVObj* copy = nullptr;
    for (int i = 0; i < n; ++i) {
        TQVObj* item = ObjItems(obj)[i];
        TQVObj* changed = EvalWithOptions(item, depth - 1, predicate, options, context);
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

TQVObj* RewriteCall(TQVObj* obj, int depth, TEvalRewritePredicate predicate, int options,
                    void* context) {
    const TCmdRecord* record = ObjCallRecord(obj);
    int n = ObjCallArgCount(obj);
    if ((options & k_evalRewriteVariables) && n == 0 && record && IsBuiltinVariableRow(record) &&
        record->m_evaluate) {
        TQVObj* slots[2] = {nullptr, ObjStaticZero()};
        return record->m_evaluate(record, slots, 0);
    }
    TQVObj* args[k_objCallMaxArgs];
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        TQVObj* arg = ObjCallArgs(obj)[i];
        args[i] = arg;
        if ((options & k_evalRewriteMaskedOnly) && record &&
            (i >= 16 || !(record->m_evaluated & (1u << i)))) {
            continue;
        }
        args[i] = EvalWithOptions(arg, depth - 1, predicate, options, context);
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
    if (!obj || depth <= 1) return obj;
    if (predicate && !predicate(obj, context)) return obj;
    switch (obj->m_type) {
        case k_objList:
        case k_objProgram:
            return RewriteItems(obj, depth, predicate, options, context);
        case k_objCall:
            // Application functions (F1(X), R2(θ), E3 ...) expand here once apps exist.
            return RewriteCall(obj, depth, predicate, options, context);
        case k_objUnit: {
            TQVObj* value = ObjUnitValue(obj);
            TQVObj* changed = EvalWithOptions(value, depth - 1, predicate, options, context);
            if (changed == value || ObjIsError(changed)) return changed == value ? obj : changed;
            return ObjNewUnit(ObjUnitName(obj), ObjUnitNameLength(obj), ObjUnitFactors(obj),
                              ObjUnitFactorBytes(obj), changed);
        }
        default:
            return obj;
    }
}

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
