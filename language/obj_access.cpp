// Reading objects as numbers, equations and containers.

#include "language/obj_access.h"

#include <utility>
#include <vector>

#include "decimal/dec_intparts.h"
#include "language/cmd_table.h"

namespace {

// These helpers read calculator objects without changing them or their reference counts. The
// numeric readers build on one another, the 32-bit one on the 64-bit one and the complex one on
// the real one, and report an unsuitable object by returning false with the output untouched. The
// tree walks get their children from one shared slot lookup and keep their own stack of pending
// objects, so deep nesting does not use up the call stack. Pointers handed back are borrowed from
// the object passed in.
bool IsPositiveZero(const TDecimal& d) { return d.m_kind == k_decKindPositive && d.m_mant == 0; }

// The output is cleared before the copy, so it must not be the same record as the input.
void CopyDecimal(TDecimal& out, const TDecimal& in) {
    out = TDecimal{};
    DecCopyValue(out, in);
}

}  // namespace

// A null out turns the call into a pure test. A complex number passes only when its imaginary part
// is a zero of the positive kind.
bool ObjGetReal(const TQVObj* obj, TDecimal* out) {
    if (!obj) return false;
    if (obj->m_type == k_objReal) {
        if (out) CopyDecimal(*out, *ObjReal(obj));
        return true;
    }
    TDecimal value{};
    switch (obj->m_type) {
        case k_objInteger:
            DecFromInt64(ObjIntegerValue(obj), value);
            break;
        case k_objComplex:
            if (!IsPositiveZero(ObjComplex(obj)->m_im)) return false;
            CopyDecimal(value, ObjComplex(obj)->m_re);
            break;
        default:
            return false;
    }
    if (out) *out = value;
    return true;
}

bool ObjGetComplex(const TQVObj* obj, TDecComplex* out) {
    if (!obj) return false;
    TDecComplex z{};
    if (ObjIsComplex(obj)) {
        CopyDecimal(z.m_re, ObjComplex(obj)->m_re);
        CopyDecimal(z.m_im, ObjComplex(obj)->m_im);
    } else if (ObjIsReal(obj) || ObjIsInteger(obj)) {
        ObjGetReal(obj, &z.m_re);
        DecSetZero(z.m_im, k_decFlagNormalized);
    } else {
        return false;
    }
    if (out) *out = z;
    return true;
}

// Without anyReal, a real must be a whole number. INT64_MAX from DecToInt64 is treated as no
// usable value. Complex objects are refused even when their imaginary part is zero.
bool ObjGetInt64(const TQVObj* obj, int64_t* out, bool anyReal) {
    int64_t v = 0;
    if (ObjIsInteger(obj)) {
        v = ObjIntegerValue(obj);
    } else if (ObjIsReal(obj)) {
        const TDecimal& d = *ObjReal(obj);
        if (!anyReal && !DecIsInteger(d)) return false;
        v = DecToInt64(d);
        if (v == INT64_MAX) return false;
    } else {
        return false;
    }
    if (out) *out = v;
    return true;
}

bool ObjGetInt32(const TQVObj* obj, int32_t* out, bool anyReal) {
    int64_t v = 0;
    if (!ObjGetInt64(obj, &v, anyReal)) return false;
    // Both limits are excluded, so the accepted range is -2147483646 to 2147483646.
    if (v >= INT32_MAX || v <= -int64_t(INT32_MAX)) return false;
    if (out) *out = static_cast<int32_t>(v);
    return true;
}

// Skips the name and then i more strings, so i = 0 gives the first parameter. Nothing checks i
// against the parameter count; callers must keep it in range.
const char16_t* ObjSkipStrings(const TQVObj* ufn, int i) {
    const char16_t* s = ObjUfnName(ufn);
    for (int k = 0; k <= i; ++k) {
        while (*s) ++s;
        ++s;
    }
    return s;
}

const char16_t* ObjExtraText(const TQVObj* ufn) {
    if (!(ufn->m_flags & k_objFlagExtraText)) return nullptr;
    // With two parameters this passes the name and both of them, landing on the text stored
    // behind.
    return ObjSkipStrings(ufn, ObjUfnParamCount(ufn));
}

bool ObjSplitEquation(const TQVObj* obj, TQVObj** left, TQVObj** right) {
    // The record is looked up once, on the first call; after that a pointer comparison identifies
    // an equation.
    static const TCmdRecord* const s_equals = CmdFindByName(u"=");
    if (!ObjIsCall(obj) || ObjCallRecord(obj) != s_equals || ObjCallArgCount(obj) != 2) {
        return false;
    }
    if (left) *left = ObjCallArgs(obj)[0];
    if (right) *right = ObjCallArgs(obj)[1];
    return true;
}

// A call yields only its arguments, not its auxiliary object or store value. The casts reach the
// accessors that return a reference, because the address of the slot itself is needed.
TObjChildSlots ObjChildSlots(const TQVObj* obj) {
    if (!obj) return {};
    switch (obj->m_type) {
        case k_objList:
        case k_objProgram:
            return {ObjItems(obj), ObjItemCount(obj)};
        case k_objCall:
            return {ObjCallArgs(obj), ObjCallArgCount(obj)};
        case k_objUnit:
            return {&ObjUnitValue(const_cast<TQVObj*>(obj)), 1};
        case k_objUserFunction:
            return {&ObjUfnBody(const_cast<TQVObj*>(obj)), 1};
        default:
            return {};
    }
}

// Looks for the same object by address, not for an equal one, and an object contains itself.
// Auxiliary objects of calls are not searched.
bool ObjContains(const TQVObj* obj, const TQVObj* part) {
    if (!obj || !part) return false;
    if (obj == part) return true;
    if (ObjChildSlots(obj).m_count == 0) return false;
    std::vector<const TQVObj*> pending{obj};
    while (!pending.empty()) {
        TObjChildSlots children = ObjChildSlots(pending.back());
        pending.pop_back();
        for (int i = 0; i < children.m_count; ++i) {
            const TQVObj* child = children.m_first[i];
            if (child == part) return true;
            if (ObjChildSlots(child).m_count > 0) pending.push_back(child);
        }
    }
    return false;
}

// The root is level 1, so a list of plain numbers needs levels of at least 2. Unlike ObjContains,
// this also follows the auxiliary object of a call.
bool ObjDepthWithin(const TQVObj* obj, int levels) {
    if (!obj) return true;
    std::vector<std::pair<const TQVObj*, int>> pending{{obj, 1}};
    while (!pending.empty()) {
        // The pair is copied out, because pop_back destroys the element.
        auto [o, level] = pending.back();
        pending.pop_back();
        if (level > levels) return false;
        if (ObjIsCall(o) && ObjCallAux(o)) pending.emplace_back(ObjCallAux(o), level + 1);
        TObjChildSlots children = ObjChildSlots(o);
        for (int i = 0; i < children.m_count; ++i) {
            if (children.m_first[i]) pending.emplace_back(children.m_first[i], level + 1);
        }
    }
    return true;
}

// Arguments that are not lists are ignored. List sizes 3 and 3 give 3, sizes 3 and 2 give -2, and
// no list at all gives -1, which keeps it distinct from 0 for empty lists.
int ObjCommonListSize(int n, TQVObj* const* args) {
    int common = -1;
    for (int i = 0; i < n; ++i) {
        if (!ObjIsList(args[i])) continue;
        int count = ObjItemCount(args[i]);
        if (common == -1) {
            common = count;
        } else if (common != count) {
            return -2;
        }
    }
    return common;
}
