// Object allocation: the cell pool of small bodies, the command-record pool, the wide
// reference counts and the registry of live objects, all kept in a hidden prefix.

#include <cstdlib>
#include <new>

#include "language/cmd_table.h"
#include "language/obj.h"
#include "language/obj_edit.h"
#include "language/obj_registry.h"
#include "language/obj_support.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QV_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define QV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define QV_POISON(p, n) ((void)(p), (void)(n))
#define QV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

// Lives right before the header of every object that ObjAlloc hands out. The registry is
// an intrusive doubly linked list through these prefixes, so it can never fill up and
// registering costs no allocation. The count is 64 bits so that it cannot wrap; the
// header's count byte only mirrors it. 32 bytes keep the body 16-byte aligned.
struct TObjPrefix {
    TObjPrefix* m_prev;
    TObjPrefix* m_next;
    uint64_t m_refs;
    uint8_t m_mark;
    uint8_t m_inPool;
    uint8_t m_reserved[2];
    uint32_t m_bytes;  // the body bytes the allocation holds (saturated)
};
static_assert(sizeof(TObjPrefix) == 32);

constexpr size_t k_cellStride = sizeof(TObjPrefix) + k_objPoolCellBytes;
constexpr size_t k_maskCount = k_objPoolCells / 32;

alignas(16) unsigned char s_cells[k_objPoolCells][k_cellStride];
uint32_t s_cellFree[k_maskCount];
bool s_poolReady = false;

constexpr size_t k_cmdPoolCells = 8;
TCmdRecord s_cmdCells[k_cmdPoolCells];
uint32_t s_cmdFree = 0xFF;

TObjPrefix s_registry = {&s_registry, &s_registry, 0, 0, 0, {}, 0};
size_t s_registryCount = 0;

TObjPrefix* PrefixOf(const TQVObj* o) {
    return reinterpret_cast<TObjPrefix*>(const_cast<TQVObj*>(o)) - 1;
}
TQVObj* ObjOf(TObjPrefix* p) { return reinterpret_cast<TQVObj*>(p + 1); }

void PoolInit() {
    if (s_poolReady) return;
    for (uint32_t& m : s_cellFree) m = 0xFFFFFFFFu;
    QV_POISON(s_cells, sizeof s_cells);
    s_poolReady = true;
}

void Track(TObjPrefix* p) {
    p->m_prev = s_registry.m_prev;
    p->m_next = &s_registry;
    s_registry.m_prev->m_next = p;
    s_registry.m_prev = p;
    ++s_registryCount;
}

void Untrack(TObjPrefix* p) {
    if (!p->m_next) return;
    p->m_prev->m_next = p->m_next;
    p->m_next->m_prev = p->m_prev;
    p->m_prev = p->m_next = nullptr;
    --s_registryCount;
}

TQVObj* Finish(TObjPrefix* p, uint8_t inPool, size_t size) {
    p->m_refs = 0;
    p->m_mark = 0;
    p->m_inPool = inPool;
    size_t bytes = inPool ? k_objPoolCellBytes : size;
    p->m_bytes = bytes > UINT32_MAX ? UINT32_MAX : uint32_t(bytes);
    Track(p);
    TQVObj* o = ObjOf(p);
    std::memset(o, 0, size);
    o->m_flags = k_objFlagHeap;
    return o;
}

TQVObj* AllocFromHeap(size_t size) {
    if (size > SIZE_MAX - sizeof(TObjPrefix)) return nullptr;
    void* block = std::malloc(sizeof(TObjPrefix) + size);
    if (!block) return nullptr;
    return Finish(static_cast<TObjPrefix*>(block), 0, size);
}

TQVObj* AllocFromPool(size_t size) {
    PoolInit();
    // Masks from the last to the first; in the first non-empty one the lowest free bit.
    for (size_t m = k_maskCount; m-- > 0;) {
        if (s_cellFree[m] == 0) continue;
        unsigned b = ObjLowestSetBit(s_cellFree[m]);
        s_cellFree[m] &= ~(1u << b);
        unsigned char* cell = s_cells[32 * m + b];
        QV_UNPOISON(cell, k_cellStride);
        return Finish(reinterpret_cast<TObjPrefix*>(cell), 1, size);
    }
    return nullptr;
}

void ReleaseMemory(TObjPrefix* p) {
    if (p->m_inPool) {
        size_t index = (reinterpret_cast<unsigned char*>(p) - &s_cells[0][0]) / k_cellStride;
        s_cellFree[index / 32] |= 1u << (index % 32);
        QV_POISON(p, k_cellStride);
    } else {
        std::free(p);
    }
}

void SetMirror(TQVObj* o, uint64_t refs) { o->m_refCount = refs > 255 ? 255 : uint8_t(refs); }

// Pending frees are chained through m_next of their (already unregistered) prefix, so that
// freeing a deep tree needs neither recursion nor allocation.
void PushPending(TObjPrefix*& pending, TQVObj* child) {
    if (!ObjIsHeap(child)) return;
    TObjPrefix* p = PrefixOf(child);
    if (p->m_refs > 0) {
        --p->m_refs;
        SetMirror(child, p->m_refs);
    }
    if (p->m_refs != 0) return;
    Untrack(p);
    p->m_next = pending;
    pending = p;
}

void ReleaseChildren(TObjPrefix*& pending, TQVObj* o) {
    switch (o->m_type) {
        case k_objList:
        case k_objProgram: {
            TQVObj** items = ObjItems(o);
            for (int i = ObjItemCount(o); i-- > 0;) PushPending(pending, items[i]);
            break;
        }
        case k_objCall: {
            TQVObj** args = ObjCallArgs(o);
            if (ObjCallHasStoreWord(o)) PushPending(pending, *ObjCallStoreSlot(o));
            for (int i = ObjCallArgCount(o); i-- > 0;) PushPending(pending, args[i]);
            PushPending(pending, ObjCallAux(o));
            break;
        }
        case k_objUnit:
            PushPending(pending, ObjUnitValue(o));
            break;
        case k_objUserFunction:
            PushPending(pending, ObjUfnBody(o));
            break;
        default:
            // Scalars hold no children. The evaluator's own kinds (12, 13) release their
            // fields before they are freed.
            break;
    }
}

}  // namespace

TQVObj* ObjAlloc(size_t size) {
    if (size == 0) return nullptr;
    if (size <= k_objPoolCellBytes) {
        if (TQVObj* o = AllocFromPool(size)) return o;
    }
    return AllocFromHeap(size);
}

TQVObj* ObjAllocHeap(size_t size) { return size == 0 ? nullptr : AllocFromHeap(size); }

uint64_t ObjRefCount(const TQVObj* o) { return ObjIsHeap(o) ? PrefixOf(o)->m_refs : 0; }

void ObjAddRef(TQVObj* o) {
    if (!ObjIsHeap(o)) return;
    TObjPrefix* p = PrefixOf(o);
    ++p->m_refs;
    SetMirror(o, p->m_refs);
}

void ObjRelease(TQVObj* o) {
    if (!ObjIsHeap(o)) return;
    TObjPrefix* p = PrefixOf(o);
    if (p->m_refs > 0) {
        --p->m_refs;
        SetMirror(o, p->m_refs);
    }
    ObjFreeIfUnused(o);
}

void ObjDropRef(TQVObj* o) {
    if (!ObjIsHeap(o)) return;
    TObjPrefix* p = PrefixOf(o);
    if (p->m_refs > 0) {
        --p->m_refs;
        SetMirror(o, p->m_refs);
    }
}

void ObjFreeIfUnused(TQVObj* o) {
    if (!ObjIsHeap(o) || PrefixOf(o)->m_refs != 0) return;
    TObjPrefix* pending = PrefixOf(o);
    Untrack(pending);
    pending->m_next = nullptr;
    while (pending) {
        TObjPrefix* p = pending;
        pending = p->m_next;
        ReleaseChildren(pending, ObjOf(p));
        ReleaseMemory(p);
    }
}

TQVObj* ObjReleaseAndReturn(TQVObj* result, TQVObj* obj) {
    ObjRelease(obj);
    return result;
}

bool ObjIsExclusive(const TQVObj* o) { return ObjIsHeap(o) && PrefixOf(o)->m_refs <= 1; }

bool ObjIsPoolCell(const TQVObj* o) { return ObjIsHeap(o) && PrefixOf(o)->m_inPool; }

size_t ObjAllocatedBytes(const TQVObj* o) { return ObjIsHeap(o) ? PrefixOf(o)->m_bytes : 0; }

size_t ObjPoolCellsInUse() {
    PoolInit();
    size_t used = 0;
    for (uint32_t m : s_cellFree) used += 32 - __builtin_popcount(m);
    return used;
}

TCmdRecord* ObjAllocCmdRecord() {
    if (s_cmdFree != 0) {
        unsigned b = ObjLowestSetBit(s_cmdFree);
        s_cmdFree &= ~(1u << b);
        s_cmdCells[b] = TCmdRecord{};
        return &s_cmdCells[b];
    }
    return new (std::nothrow) TCmdRecord{};
}

void ObjFreeCmdRecord(TCmdRecord* record) {
    if (!record) return;
    if (record >= s_cmdCells && record < s_cmdCells + k_cmdPoolCells) {
        s_cmdFree |= 1u << (record - s_cmdCells);
    } else {
        delete record;
    }
}

size_t ObjCmdPoolCellsInUse() { return 8 - __builtin_popcount(s_cmdFree); }

// ---- Registry -------------------------------------------------------------------------

void ObjTrackAdd(TQVObj* o) {
    if (ObjIsHeap(o) && !PrefixOf(o)->m_next) Track(PrefixOf(o));
}

void ObjTrackRemove(TQVObj* o) {
    if (ObjIsHeap(o) && PrefixOf(o)->m_next) Untrack(PrefixOf(o));
}

size_t ObjTrackCount() { return s_registryCount; }

void ObjTrackClearMarks() {
    for (TObjPrefix* p = s_registry.m_next; p != &s_registry; p = p->m_next) p->m_mark = 0;
}

bool ObjTrackMark(const TQVObj* o) {
    if (!ObjIsHeap(o)) return false;
    TObjPrefix* p = PrefixOf(o);
    bool was = p->m_mark != 0;
    p->m_mark = 1;
    return was;
}

void ObjTrackForEach(void (*visit)(TQVObj* o, bool marked, void* context), void* context) {
    for (TObjPrefix* p = s_registry.m_next; p != &s_registry;) {
        TObjPrefix* next = p->m_next;  // the visitor may not free, but stay safe on reads
        visit(ObjOf(p), p->m_mark != 0, context);
        p = next;
    }
}
