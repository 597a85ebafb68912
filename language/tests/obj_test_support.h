// Shared helpers of the language tests: a fixture that checks every test gives back every
// object it allocated (the registry count), decimal makers and a deep structural equality.
#pragma once

#include <gtest/gtest.h>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/obj.h"
#include "language/obj_registry.h"

// Every heap object a test creates must be freed by the end of the test: the registry holds
// exactly the live objects, so a reference-count mistake shows up as a count difference.
class ObjTest : public ::testing::Test {
protected:
    void SetUp() override { m_baseline = ObjTrackCount(); }
    void TearDown() override { EXPECT_EQ(ObjTrackCount(), m_baseline) << "objects leaked"; }

private:
    size_t m_baseline = 0;
};

inline TDecimal Dec(int32_t n) {
    TDecimal d{};
    DecFromInt32(n, d);
    return d;
}

// Holds one reference for the scope of a test.
class Held {
public:
    explicit Held(TQVObj* o) : m_obj(o) { ObjAddRef(o); }
    ~Held() { ObjRelease(m_obj); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    TQVObj* get() const { return m_obj; }
    TQVObj* operator->() const { return m_obj; }

private:
    TQVObj* m_obj;
};

// Structural equality: same kinds, header bytes (flag 0x01 and the count aside), bodies and
// children; calls must name the same record.
bool ObjDeepEqual(const TQVObj* a, const TQVObj* b);

#include <cstring>

#include "language/obj_support.h"

inline bool ObjDeepEqual(const TQVObj* a, const TQVObj* b) {
    if (!a || !b) return a == b;
    if (a->m_type != b->m_type || a->m_extra != b->m_extra ||
        (a->m_flags | k_objFlagHeap) != (b->m_flags | k_objFlagHeap)) {
        return false;
    }
    size_t size = ObjBodySize(a);
    if (size != ObjBodySize(b)) return false;
    auto same = [](TQVObj* const* x, TQVObj* const* y, int n) {
        for (int i = 0; i < n; ++i) {
            if (!ObjDeepEqual(x[i], y[i])) return false;
        }
        return true;
    };
    switch (a->m_type) {
        case k_objList:
        case k_objProgram: return same(ObjItems(a), ObjItems(b), ObjItemCount(a));
        case k_objCall:
            return ObjCallRecord(a) == ObjCallRecord(b) && ObjDeepEqual(ObjCallAux(a), ObjCallAux(b)) &&
                   same(ObjCallArgs(a), ObjCallArgs(b), ObjCallArgCount(a));
        case k_objUnit:
            return std::memcmp(a->Bytes() + 16, b->Bytes() + 16, size - 16) == 0 &&
                   ObjDeepEqual(ObjUnitValue(a), ObjUnitValue(b));
        case k_objUserFunction:
            return std::memcmp(a->Bytes() + 16, b->Bytes() + 16, size - 16) == 0 &&
                   ObjDeepEqual(ObjUfnBody(a), ObjUfnBody(b));
        case k_objReal:
        case k_objComplex:
        case k_objInteger:
            // Byte 2 is the count slot of the header; the rest is the value.
            return std::memcmp(a->Bytes() + 3, b->Bytes() + 3, size - 3) == 0;
        default: return std::memcmp(a->Bytes() + 4, b->Bytes() + 4, size - 4) == 0;
    }
}
