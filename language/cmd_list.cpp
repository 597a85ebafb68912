// The list commands and iquorem. Lists are taken whole (these rows do not map); the items
// of a result are the argument's own objects, referenced, never copied.

#include "language/cmd_list.h"

#include <vector>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/eval.h"
#include "language/obj_access.h"
#include "language/obj_edit.h"
#include "language/obj_new.h"
#include "language/obj_support.h"
#include "language/ops_routines.h"
#include "language/stmt_routines.h"

namespace {

TQVObj* Error(int code) { return ObjErrorObject(code); }

// A list argument of at least two items: null, else the error to return.
TQVObj* CheckLongList(const TQVObj* list) {
    if (!ObjIsList(list)) return Error(k_errBadArgumentType);
    if (ObjItemCount(list) < 2) return Error(k_errInvalidDimension);
    return nullptr;
}

// Folds the items left to right with a two-object operator, releasing every intermediate.
TQVObj* FoldList(TQVObj* list, TQVObj* (*op)(TQVObj*, TQVObj*)) {
    if (TQVObj* error = CheckLongList(list)) return error;
    TQVObj* running = ObjItems(list)[0];
    ObjAddRef(running);
    for (int i = 1; i < ObjItemCount(list); ++i) {
        TQVObj* next = op(running, ObjItems(list)[i]);
        ObjAddRef(next);
        ObjRelease(running);
        running = next;
        if (ObjIsError(running)) break;
    }
    ObjDropRef(running);
    return running;
}

TQVObj* Subtract(TQVObj* a, TQVObj* b) {
    TQVObj* pair[2] = {a, b};
    return CmdOpMinus(nullptr, pair, 2);
}

// Whether `>` puts a after b. An error (items `>` cannot compare) or a zero keeps the order.
bool After(TQVObj* a, TQVObj* b) {
    TQVObj* pair[2] = {a, b};
    TQVObj* answer = CmdOpGreater(nullptr, pair, 2);
    bool after = !ObjIsError(answer);
    TDecimal d{};
    if (after && ObjGetReal(answer, &d)) after = !DecIsZero(d);
    ObjFreeIfUnused(answer);
    return after;
}

// A stable bottom-up merge sort: it only ever asks whether the right run's head goes before
// the left run's, so a comparison that is not a consistent order (items `>` cannot compare)
// changes the result's order but can never read outside the runs.
void MergeSort(std::vector<TQVObj*>& items) {
    size_t n = items.size();
    std::vector<TQVObj*> buffer(n);
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            size_t mid = lo + width < n ? lo + width : n;
            size_t hi = lo + 2 * width < n ? lo + 2 * width : n;
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) buffer[k++] = After(items[i], items[j]) ? items[j++] : items[i++];
            while (i < mid) buffer[k++] = items[i++];
            while (j < hi) buffer[k++] = items[j++];
        }
        items.swap(buffer);
    }
}

TQVObj* TwoReals(const TDecimal& a, const TDecimal& b) {
    TQVObj* list = ObjNewList(2);
    if (ObjIsError(list)) return list;
    ObjSetItem(list, 0, ObjNewRealNormalized(a));
    ObjSetItem(list, 1, ObjNewRealNormalized(b));
    return list;
}

// Whether this CONCAT is `v := CONCAT(v, ...)` (or `CONCAT(v, ...) ► v`) on a list that
// only v and this call's first argument hold: its items may then be appended to v's own
// list, which nobody else can see change.
bool ConcatOntoOwnVariable(TQVObj** args, int count) {
    TQVObj* list = args[0];
    if (!ObjInPlaceGrowth() || !ObjIsList(list) || ObjRefCount(list) != 2) return false;
    // Nothing appended may hold the list: it would then hold itself.
    for (int i = 1; i < count; ++i) {
        if (ObjContains(args[i], list)) return false;
    }
    auto* stack = reinterpret_cast<TEvalStack*>(args[count]);
    TEvalFrame* frame = stack ? stack->m_current : nullptr;
    TEvalFrame* store = frame ? frame->m_prev : nullptr;
    int target = 0, value = 0;
    if (!store || store->m_kind != k_frameCall ||
        !StmtStoreOperands(store->m_node, &target, &value) ||
        ObjCallArgs(store->m_node)[value] != frame->m_node)
        return false;
    TQVObj* variable = ObjCallArgs(store->m_node)[target];
    return ObjCallArgCount(variable) == 0 && StmtTargetVariableValue(stack, variable) == list;
}

}  // namespace

TQVObj* CmdCONCAT(const TCmdRecord*, TQVObj** args, int count) {
    int total = 0;
    for (int i = 0; i < count; ++i) total += ObjIsList(args[i]) ? ObjItemCount(args[i]) : 1;
    if (total > k_objListMaxItems) return Error(k_errInsufficientMemory);
    int at = 0;
    int first = 0;
    TQVObj* list = nullptr;
    if (count > 1 && ConcatOntoOwnVariable(args, count)) {
        // The variable's list grows in its room, or moves once into a list with more.
        at = ObjItemCount(args[0]);
        first = 1;
        if (ObjListExtendInPlace(args[0], total)) {
            list = args[0];
        } else {
            list = ObjNewListWithRoom(total, ObjListRoomFor(total));
            if (ObjIsError(list)) return list;
            for (int k = 0; k < at; ++k) ObjSetItem(list, k, ObjItems(args[0])[k]);
        }
    } else {
        list = ObjNewList(total);
        if (ObjIsError(list)) return list;
    }
    for (int i = first; i < count; ++i) {
        if (!ObjIsList(args[i])) {
            ObjSetItem(list, at++, args[i]);
            continue;
        }
        for (int k = 0; k < ObjItemCount(args[i]); ++k) ObjSetItem(list, at++, ObjItems(args[i])[k]);
    }
    return list;
}

TQVObj* CmdDeltaLIST(const TCmdRecord*, TQVObj** args, int) {
    TQVObj* source = args[0];
    if (TQVObj* error = CheckLongList(source)) return error;
    int n = ObjItemCount(source);
    TQVObj* list = ObjNewList(n - 1);
    if (ObjIsError(list)) return list;
    for (int i = 0; i + 1 < n; ++i) {
        TQVObj* difference = Subtract(ObjItems(source)[i + 1], ObjItems(source)[i]);
        if (ObjIsError(difference)) {
            ObjFreeIfUnused(list);
            return difference;
        }
        ObjSetItemRelease(list, i, difference);
    }
    return list;
}

TQVObj* CmdProductLIST(const TCmdRecord*, TQVObj** args, int) {
    return FoldList(args[0], CmdMultiply);
}

TQVObj* CmdSumLIST(const TCmdRecord*, TQVObj** args, int) { return FoldList(args[0], CmdAdd); }

TQVObj* CmdPOS(const TCmdRecord*, TQVObj** args, int) {
    if (!ObjIsList(args[0])) return Error(k_errBadArgumentType);
    for (int i = 0; i < ObjItemCount(args[0]); ++i) {
        if (ObjEqual(ObjItems(args[0])[i], args[1]) == 1) return ObjNewRealFromInt(i + 1);
    }
    return ObjNewRealFromInt(0);
}

TQVObj* CmdREVERSE(const TCmdRecord*, TQVObj** args, int) {
    TQVObj* source = args[0];
    if (!ObjIsList(source)) return Error(k_errBadArgumentType);
    int n = ObjItemCount(source);
    TQVObj* list = ObjNewList(n);
    if (ObjIsError(list)) return list;
    for (int i = 0; i < n; ++i) ObjSetItem(list, i, ObjItems(source)[n - 1 - i]);
    return list;
}

TQVObj* CmdSIZE(const TCmdRecord*, TQVObj** args, int) {
    TQVObj* o = args[0];
    switch (o->m_type) {
        case k_objString: return ObjNewRealFromInt(ObjStringLength(o));
        case k_objList: return ObjNewRealFromInt(ObjItemCount(o));
        case k_objError: return o;
        case k_objMatrix: {
            bool vector = o->DimensionKind() == k_matVector;
            TQVObj* list = ObjNewList(vector ? 1 : 2);
            if (ObjIsError(list)) return list;
            if (vector) {
                ObjSetItem(list, 0, ObjNewRealFromInt(o->Columns()));
            } else {
                ObjSetItem(list, 0, ObjNewRealFromInt(o->Rows()));
                ObjSetItem(list, 1, ObjNewRealFromInt(o->Columns()));
            }
            return list;
        }
        default: return ObjNewRealFromInt(1);
    }
}

TQVObj* CmdSORT(const TCmdRecord*, TQVObj** args, int) {
    TQVObj* source = args[0];
    if (!ObjIsList(source)) return Error(k_errBadArgumentType);
    int n = ObjItemCount(source);
    std::vector<TQVObj*> items(ObjItems(source), ObjItems(source) + n);
    MergeSort(items);
    return ObjNewListFrom(items.data(), n);
}

TQVObj* Cmdiquorem(const TCmdRecord*, TQVObj** args, int) {
    TDecimal a{}, b{};
    if (!ObjGetReal(args[0], &a) || !ObjGetReal(args[1], &b)) return Error(k_errBadArgumentType);
    if (!DecIsInteger(a) || !DecIsInteger(b)) return Error(k_errInvalidInput);
    TDecimal quotient{}, remainder{};
    TDecStatus status = DecIntDivRem(a, b, quotient, remainder);
    if (!DecStatusOk(status)) return Error(status);
    return TwoReals(quotient, remainder);
}
