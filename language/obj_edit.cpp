// Deep clones, cycle-free stores, list slot insertion and the deep display-flag walks.

#include <vector>

#include "language/obj_access.h"
#include "language/obj_edit.h"
#include "language/obj_new.h"
#include "language/obj_support.h"

namespace {

TQVObj* CopyBody(const TQVObj* obj) {
    size_t size = ObjBodySize(obj);
    TQVObj* copy = ObjAlloc(size);
    if (!copy) return nullptr;
    std::memcpy(copy, obj, size);
    copy->m_flags |= k_objFlagHeap;
    copy->m_refCount = 0;
    return copy;
}

// Slots of a clone under construction that still hold the original's child.
using TCloneSlots = std::vector<TQVObj**>;

// Copies the body of original into slot and queues the copy's child slots, which still
// point at the original's children. Null on success, else the error (the slot untouched).
TQVObj* CopyNode(const TQVObj* original, TQVObj** slot, TCloneSlots& pending) {
    if (original->m_type >= k_objListMap) return ObjErrorObject(k_errInvalidInput);
    TQVObj* copy = CopyBody(original);
    if (!copy) return ObjErrorObject(k_errInsufficientMemory);
    *slot = copy;
    if (ObjIsCall(copy)) {
        // The store value is shared, not copied: the clone holds one more reference.
        if (ObjCallHasStoreWord(copy)) ObjAddRef(*ObjCallStoreSlot(copy));
        if (ObjCallAux(copy)) pending.push_back(&ObjCallAux(copy));
    }
    TObjChildSlots children = ObjChildSlots(copy);
    auto** first = const_cast<TQVObj**>(children.m_first);
    for (int i = children.m_count; i-- > 0;) {
        if (first[i]) pending.push_back(first + i);
    }
    return nullptr;
}

// One step of the deep flag walks on one object; true when the test mode found the flag.
bool FlagNode(TQVObj* obj, int mode, uint8_t flag, bool complexOnly) {
    switch (obj->m_type) {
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

// Through list and program items, call arguments and unit values (not user-function bodies).
bool FlagWalk(TQVObj* obj, int mode, uint8_t flag, bool complexOnly) {
    if (!obj) return false;
    if (mode == k_flagToggle) {
        bool any = FlagWalk(obj, k_flagTest, flag, complexOnly);
        FlagWalk(obj, any ? k_flagClear : k_flagSet, flag, complexOnly);
        return any;
    }
    std::vector<TQVObj*> pending{obj};
    while (!pending.empty()) {
        TQVObj* o = pending.back();
        pending.pop_back();
        if (FlagNode(o, mode, flag, complexOnly) && mode == k_flagTest) return true;
        if (ObjIsUserFunction(o)) continue;
        TObjChildSlots children = ObjChildSlots(o);
        for (int i = children.m_count; i-- > 0;) {
            if (children.m_first[i]) pending.push_back(children.m_first[i]);
        }
    }
    return false;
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

// The walk keeps its pending slots on a heap stack, never on the machine stack.
// On a failure every slot still pending is cleared before the partial copy is freed, so the
// free releases only the copies made so far, never the original's children.
TQVObj* ObjClone(const TQVObj* obj) {
    if (!obj) return nullptr;
    TCloneSlots pending;
    TQVObj* root = nullptr;
    TQVObj* failure = CopyNode(obj, &root, pending);
    while (!failure && !pending.empty()) {
        TQVObj** slot = pending.back();
        pending.pop_back();
        failure = CopyNode(*slot, slot, pending);
        if (failure) {
            *slot = nullptr;
        } else {
            ObjAddRef(*slot);
        }
    }
    if (!failure) return root;
    for (TQVObj** slot : pending) *slot = nullptr;
    ObjFreeIfUnused(root);
    return failure;
}

// An object that holds the container would close a cycle as well: its clone holds a copy of
// the container instead.
TQVObj* ObjSetItemNoCycle(TQVObj* container, int i, TQVObj* obj) {
    // A number that something holds may be one of the container's items: it is copied
    // rather than searched for, since the copy costs less than a search through a long list
    // (a store per item would cost the list's length). One that nothing holds is no item.
    bool number = ObjIsReal(obj) || ObjIsInteger(obj) || ObjIsComplex(obj);
    bool inside = number ? ObjRefCount(obj) > 0
                         : ObjContains(container, obj) || ObjContains(obj, container);
    if (ObjIsHeap(obj) && inside) {
        TQVObj* copy = ObjClone(obj);
        if (ObjIsError(copy) && !ObjIsError(obj)) return copy;
        ObjFreeIfUnused(obj);
        obj = copy;
    }
    ObjSetItemRelease(container, i, obj);
    return obj;
}

namespace {
bool s_inPlaceGrowth = true;
}  // namespace

void ObjSetInPlaceGrowth(bool on) { s_inPlaceGrowth = on; }
bool ObjInPlaceGrowth() { return s_inPlaceGrowth; }

TQVObj* ObjNewListWithRoom(int n, int room) {
    if (n > k_objListMaxItems) return ObjErrorObject(k_errInsufficientMemory);
    if (n < 0) n = 0;
    if (room < n) room = n;
    if (room > k_objListMaxItems) room = k_objListMaxItems;
    TQVObj* o = ObjAlloc(objlayout::k_itemsOffset + sizeof(TQVObj*) * size_t(room));
    if (!o) return ObjErrorObject(k_errInsufficientMemory);
    o->m_type = k_objList;
    ObjStore<uint16_t>(o, 4, static_cast<uint16_t>(n));
    TQVObj** items = ObjItems(o);
    for (int i = 0; i < n; ++i) items[i] = ObjStaticZero();
    return o;
}

int ObjListRoomFor(int n) {
    int room = n < 8 ? 8 : 2 * n;
    return room > k_objListMaxItems ? k_objListMaxItems : room;
}

bool ObjListExtendInPlace(TQVObj* list, int n) {
    int count = ObjItemCount(list);
    if (!s_inPlaceGrowth || n < count || n > k_objListMaxItems) return false;
    if (ObjAllocatedBytes(list) < objlayout::k_itemsOffset + sizeof(TQVObj*) * size_t(n))
        return false;
    TQVObj** items = ObjItems(list);
    for (int i = count; i < n; ++i) items[i] = ObjStaticZero();
    ObjStore<uint16_t>(list, 4, static_cast<uint16_t>(n));
    return true;
}

TQVObj* ObjListInsertSlots(const TQVObj* list, int start, int end) {
    int n = ObjItemCount(list);
    int position = end == 0 ? n : start;
    int count = end == 0 ? start : end - start;
    if (position < 0 || position > n || count < 0) return ObjErrorObject(k_errInvalidInput);
    TQVObj* result =
        end == 0 ? ObjNewListWithRoom(n + count, ObjListRoomFor(n + count)) : ObjNewList(n + count);
    if (ObjIsError(result)) return result;
    TQVObj* const* items = ObjItems(list);
    for (int k = 0; k < n; ++k) ObjSetItem(result, k < position ? k : k + count, items[k]);
    return result;
}

bool ObjSetDmsFlagDeep(TQVObj* obj, int mode) { return FlagWalk(obj, mode, k_objFlagDms, false); }

bool ObjSetComplexFlagDeep(TQVObj* obj, int mode) {
    return FlagWalk(obj, mode, k_objFlagPolar, true);
}
