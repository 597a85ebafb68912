// Deep clones, cycle-free stores, list slot insertion and the deep display-flag walks.

#include "language/obj_access.h"
#include "language/obj_edit.h"
#include "language/obj_new.h"
#include "language/obj_support.h"

namespace {

TQVObj* NoMemory() { return ObjErrorObject(k_errInsufficientMemory); }

// A clone of child for a container slot; null after a failure (the error in `failure`).
TQVObj* CloneChild(const TQVObj* child, TQVObj*& failure) {
    if (!child) return nullptr;
    TQVObj* copy = ObjClone(child);
    if (ObjIsError(copy) && !ObjIsError(child)) {
        failure = copy;
        return nullptr;
    }
    ObjAddRef(copy);
    return copy;
}

TQVObj* CopyBody(const TQVObj* obj) {
    size_t size = ObjBodySize(obj);
    TQVObj* copy = ObjAlloc(size);
    if (!copy) return nullptr;
    std::memcpy(copy, obj, size);
    copy->m_flags |= k_objFlagHeap;
    copy->m_refCount = 0;
    return copy;
}

// Clones every child slot of copy in place (the slots still hold the originals' pointers).
// After a failure the remaining slots are cleared, so that freeing the copy releases only
// the clones; the error is returned.
TQVObj* CloneSlots(TQVObj** slots, int n) {
    TQVObj* failure = nullptr;
    for (int i = 0; i < n; ++i) {
        TQVObj* original = slots[i];
        slots[i] = failure ? nullptr : CloneChild(original, failure);
    }
    return failure;
}

TQVObj* FreeOnFailure(TQVObj* copy, TQVObj* failure) {
    if (!failure) return copy;
    ObjFreeIfUnused(copy);
    return failure;
}

bool FlagWalk(TQVObj* obj, int mode, uint8_t flag, bool complexOnly) {
    if (!obj) return false;
    if (mode == k_flagToggle) {
        bool any = FlagWalk(obj, k_flagTest, flag, complexOnly);
        FlagWalk(obj, any ? k_flagClear : k_flagSet, flag, complexOnly);
        return any;
    }
    switch (obj->m_type) {
        case k_objList:
        case k_objProgram:
            for (int i = 0; i < ObjItemCount(obj); ++i) {
                if (FlagWalk(ObjItems(obj)[i], mode, flag, complexOnly) && mode == k_flagTest) return true;
            }
            return false;
        case k_objCall:
            for (int i = 0; i < ObjCallArgCount(obj); ++i) {
                if (FlagWalk(ObjCallArgs(obj)[i], mode, flag, complexOnly) && mode == k_flagTest) return true;
            }
            return false;
        case k_objUnit:
            return FlagWalk(ObjUnitValue(obj), mode, flag, complexOnly);
        case k_objReal:
        case k_objMatrix:
            if (complexOnly) return false;
            [[fallthrough]];
        case k_objComplex:
            if (!ObjIsHeap(obj)) return false;
            if (mode == k_flagTest) return (obj->m_flags & flag) != 0;
            if (mode == k_flagSet) obj->m_flags |= flag;
            if (mode == k_flagClear) obj->m_flags &= static_cast<uint8_t>(~flag);
            return false;
        default:
            return false;
    }
}

}  // namespace

size_t ObjBodySize(const TQVObj* o) {
    switch (o->m_type) {
        case k_objReal: return sizeof(TDecimal);
        case k_objInteger: return 8;
        case k_objString: return objlayout::k_stringTextOffset + 2 * (size_t(ObjStringLength(o)) + 1);
        case k_objComplex: return sizeof(TDecComplex);
        case k_objMatrix: return o->MatrixByteSize();
        case k_objError: return 4;
        case k_objList:
        case k_objProgram: return objlayout::k_itemsOffset + sizeof(TQVObj*) * ObjItemCount(o);
        case k_objIdentifier:
            return objlayout::k_identTextOffset +
                   2 * (size_t(ObjIdentPrefixLength(o)) + ObjIdentNameLength(o) + 2);
        case k_objCall:
            return objlayout::k_callArgsOffset +
                   sizeof(TQVObj*) * (size_t(ObjCallArgCount(o)) + ObjCallHasStoreWord(o));
        case k_objUnit:
            return objlayout::k_unitNameOffset + 2 * (size_t(ObjUnitNameLength(o)) + 1) +
                   ObjUnitFactorBytes(o);
        case k_objUserFunction: return ObjUserFunctionSize(o);
        default: return 0;
    }
}

TQVObj* ObjClone(const TQVObj* obj) {
    if (!obj) return nullptr;
    if (obj->m_type >= k_objListMap) return ObjErrorObject(k_errInvalidInput);
    TQVObj* copy = CopyBody(obj);
    if (!copy) return NoMemory();
    switch (obj->m_type) {
        case k_objList:
        case k_objProgram:
            return FreeOnFailure(copy, CloneSlots(ObjItems(copy), ObjItemCount(copy)));
        case k_objCall: {
            // The store value is shared, not copied: the clone holds one more reference.
            if (ObjCallHasStoreWord(copy)) ObjAddRef(*ObjCallStoreSlot(copy));
            TQVObj* failure = CloneSlots(&ObjCallAux(copy), 1);
            if (failure) {
                std::memset(ObjCallArgs(copy), 0, sizeof(TQVObj*) * ObjCallArgCount(copy));
            } else {
                failure = CloneSlots(ObjCallArgs(copy), ObjCallArgCount(copy));
            }
            return FreeOnFailure(copy, failure);
        }
        case k_objUnit:
            return FreeOnFailure(copy, CloneSlots(&ObjUnitValue(copy), 1));
        case k_objUserFunction:
            return FreeOnFailure(copy, CloneSlots(&ObjUfnBody(copy), 1));
        default:
            return copy;
    }
}

TQVObj* ObjSetItemNoCycle(TQVObj* container, int i, TQVObj* obj) {
    if (ObjIsHeap(obj) && ObjContains(container, obj)) {
        TQVObj* copy = ObjClone(obj);
        if (ObjIsError(copy) && !ObjIsError(obj)) return copy;
        ObjFreeIfUnused(obj);
        obj = copy;
    }
    ObjSetItemRelease(container, i, obj);
    return obj;
}

TQVObj* ObjListInsertSlots(const TQVObj* list, int start, int end) {
    int n = ObjItemCount(list);
    int position = end == 0 ? n : start;
    int count = end == 0 ? start : end - start;
    if (position < 0 || position > n || count < 0) return ObjErrorObject(k_errInvalidInput);
    TQVObj* result = ObjNewList(n + count);
    if (ObjIsError(result)) return result;
    TQVObj* const* items = ObjItems(list);
    for (int k = 0; k < n; ++k) ObjSetItem(result, k < position ? k : k + count, items[k]);
    return result;
}

bool ObjSetDmsFlagDeep(TQVObj* obj, int mode) { return FlagWalk(obj, mode, k_objFlagDms, false); }

bool ObjSetComplexFlagDeep(TQVObj* obj, int mode) {
    return FlagWalk(obj, mode, k_objFlagPolar, true);
}
