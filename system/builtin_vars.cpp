// The built-in variables: A-Z and θ, Ans, Z0-Z9, M0-M9, L0-L9 and the home settings.

#include "system/builtin_vars.h"

#include <cstdint>
#include <cstring>

#include "language/cmd_variables.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "system/sys_system.h"
#include "system/sys_vars.h"
#include "platform/sys_texts.h"

namespace {

// The variable's index within its family, as kept in the command record. The real and complex
// getters and stores index their arrays with it directly, so the record must hold a valid index.
int Param(const TCmdRecord* record) { return int(record->m_parameter.m_value); }

TQVObj* Error(int code) { return ObjErrorObject(code); }

void Replace(TQVObj** slot, TQVObj* obj) {
    // The new reference is taken before the old one is dropped. If the slot already holds this
    // object with a count of 1, the count goes 1, 2, 1; the other order would release it before it
    // is stored again.
    ObjAddRef(obj);
    ObjRelease(*slot);
    *slot = obj;
}

// Writes a scalar over the slot's object in place when only the slot holds that heap
// object and it has the same size; else a new object takes the slot.
template <typename T>
void StoreScalar(TQVObj** slot, const T& value, TQVObjType type,
                 TQVObj* (*make)(const T&, uint8_t)) {
    TQVObj* old = *slot;
    // Overwriting in place is allowed only when nobody else holds the object, since other holders
    // would see their value change. The size is judged by the type, so both must be of the same
    // kind.
    if (old && ObjIsExclusive(old) && old->m_type == type) {
        std::memcpy(old->Bytes(), &value, sizeof value);
        // The header fields are set again after the copy, which starts at the object's own bytes.
        // The order matters: type, heap flag and a count of 1 must be what remains. The flags keep
        // the value's second byte and gain the heap flag.
        old->m_type = type;
        old->m_flags = uint8_t(reinterpret_cast<const uint8_t*>(&value)[1] | k_objFlagHeap);
        old->m_refCount = 1;
        return;
    }
    Replace(slot, make(value, 0));
}

// ---- A-Z, θ ----

TQVObj* GetHomeVar(const TCmdRecord* record, TQVObj**, int) {
    return SysObject()->m_realVars[Param(record)];
}

// A real is shared with the slot as it is, without a copy. Other values must convert to a real
// first, and when that fails the slot keeps its old object and an error object is returned.
TQVObj* StoreHomeVar(const TCmdRecord* record, TQVObj* value, TQVObj**, int) {
    TQVObj** slot = &SysObject()->m_realVars[Param(record)];
    if (ObjIsReal(value)) {
        Replace(slot, value);
        return *slot;
    }
    TDecimal d;
    if (!ObjGetReal(value, &d)) return Error(k_errBadArgumentType);
    StoreScalar<TDecimal>(slot, d, k_objReal, ObjNewReal);
    return *slot;
}

// ---- Ans ----

TQVObj* GetAns(const TCmdRecord*, TQVObj**, int) { return SysObject()->m_ans; }

// Ans takes an object of whatever type without conversion, and the result is the value passed in.
TQVObj* StoreAns(const TCmdRecord*, TQVObj* value, TQVObj**, int) {
    Replace(&SysObject()->m_ans, value);
    return value;
}

// ---- Z0-Z9 ----

TQVObj* GetZVar(const TCmdRecord* record, TQVObj**, int) {
    return SysObject()->m_complexVars[Param(record)];
}

TQVObj* StoreZVar(const TCmdRecord* record, TQVObj* value, TQVObj**, int) {
    TQVObj** slot = &SysObject()->m_complexVars[Param(record)];
    if (ObjIsComplex(value)) {
        Replace(slot, value);
        return *slot;
    }
    TDecComplex z;
    // Only reals and integers are widened to complex. The type test stands before ObjGetComplex,
    // so other objects are refused without a conversion attempt, and the slot is unchanged.
    if (!(ObjIsReal(value) || ObjIsInteger(value)) || !ObjGetComplex(value, &z)) {
        return Error(k_errBadArgumentType);
    }
    StoreScalar<TDecComplex>(slot, z, k_objComplex, ObjNewComplex);
    return *slot;
}

// ---- M0-M9, L0-L9 ----

TQVObj* GetMatrixVar(const TCmdRecord* record, TQVObj** args, int count) {
    // The arguments are handed on with their count, so the index helper decides between the whole
    // matrix and a part of it.
    return CmdIndexMatrix(SysGetMatrixVar(Param(record)), args, count);
}

TQVObj* StoreMatrixVar(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count) {
    // Storing passes the variable's slot where reading passes its object, and the result comes
    // straight from the helper.
    return CmdStoreMatrixElement(SysMatrixVarSlot(Param(record)), value, args, count);
}

TQVObj* GetListVar(const TCmdRecord* record, TQVObj** args, int count) {
    // The list helpers take the count first, the reverse of the matrix helpers' order; keep this
    // in mind when changing either pair.
    return CmdIndexList(count, args, SysGetListVar(Param(record)));
}

TQVObj* StoreListVar(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count) {
    return CmdStoreListElement(count, SysListVarSlot(Param(record)), value, args);
}

// ---- Home settings ----

// An integral value within [low, high]: 0, else the error code (47 not integral, 24 range).
int SettingValue(const TQVObj* value, int64_t low, int64_t high, int64_t* out) {
    // The integral test comes first, so the range is checked only on a converted number. Both
    // limits are allowed: for 0 to 12, the value 12 gives 0 and 13 gives k_errInvalidInput.
    if (!ObjGetInt64(value, out, false)) return k_errBadArgumentType;
    return *out < low || *out > high ? k_errInvalidInput : 0;
}

// The number is narrowed to 32 bits, so this is meant for small values such as the settings below.
TQVObj* NewReal(int64_t n) { return ObjNewRealFromInt(int32_t(n)); }

TQVObj* GetHAngle(const TCmdRecord*, TQVObj**, int) { return NewReal(SysSettings().m_angleMode); }
TQVObj* GetHDigits(const TCmdRecord*, TQVObj**, int) { return NewReal(SysSettings().m_digits); }
TQVObj* GetHFormat(const TCmdRecord*, TQVObj**, int) {
    return NewReal(SysSettings().m_numberFormat);
}
TQVObj* GetHComplex(const TCmdRecord*, TQVObj**, int) {
    // The two possible answers are static objects, so no new object is made here.
    return SysSettings().m_complex ? ObjStaticOne() : ObjStaticZero();
}
TQVObj* GetLanguage(const TCmdRecord*, TQVObj**, int) {
    return NewReal(SysLanguageToPosition(int(SysSettings().m_language)));
}

// Stores a checked setting through `set`; the value itself is the result.
TQVObj* SetSetting(TQVObj* value, int64_t low, int64_t high, void (*set)(int64_t)) {
    int64_t n = 0;
    // The check comes before `set`, so a refused value leaves the setting as it was and the caller
    // gets an error object.
    if (int code = SettingValue(value, low, high, &n)) return Error(code);
    set(n);
    return value;
}

TQVObj* SetHAngle(const TCmdRecord*, TQVObj* value, TQVObj**, int) {
    // SetSetting takes a plain function pointer, so these lambdas capture nothing and get the
    // checked number as their argument.
    return SetSetting(value, 0, 1, [](int64_t n) { SysSetAngleMode(int(n)); });
}
TQVObj* SetHDigits(const TCmdRecord*, TQVObj* value, TQVObj**, int) {
    return SetSetting(value, 0, 12, [](int64_t n) { SysSetDigits(int(n)); });
}
TQVObj* SetHFormat(const TCmdRecord*, TQVObj* value, TQVObj**, int) {
    return SetSetting(value, 0, 4, [](int64_t n) { SysSetNumberFormat(int(n)); });
}
TQVObj* SetHComplex(const TCmdRecord*, TQVObj* value, TQVObj**, int) {
    // The full 64-bit range turns the limit check off, leaving only the integral test. Any nonzero
    // number switches the mode on: -3 is stored as 1.
    return SetSetting(value, INT64_MIN, INT64_MAX,
                      [](int64_t n) { SysSetComplexMode(n != 0 ? 1 : 0); });
}
TQVObj* SetLanguage(const TCmdRecord*, TQVObj* value, TQVObj**, int) {
    // The program-side number is a position in the chooser, from 1, and is translated before it is
    // stored. GetLanguage translates it back.
    return SetSetting(value, 1, 7, [](int64_t n) {
        SysSettings().m_language = uint32_t(SysPositionToLanguage(int(n)));
    });
}

}  // namespace

// `Language` counts the languages in the language chooser's order, from 1.
int SysLanguageToPosition(int language) {
    // An unknown language gets the position just after the last one, which no real language uses.
    // The chooser's index starts at 0, hence the + 1.
    return SysIsLanguage(language) ? SysLanguageChooserIndex(language) + 1 : k_languageCount + 1;
}

int SysPositionToLanguage(int position) {
    // The inverse of SysLanguageToPosition for known languages. Positions outside the list give 0,
    // so the k_languageCount + 1 of an unknown language does not come back as that language.
    return position >= 1 && position <= k_languageCount ? SysLanguageAtChooserIndex(position - 1)
                                                        : 0;
}

void SysRegisterBuiltinVariables() {
    // The braces clear the whole table first, so an entry that is not assigned below does not hold
    // a stray pointer. The getters and stores must match the host's signatures, which is why many
    // ignore parameters.
    TCmdVariableHost host{};
    host.m_getHomeVar = GetHomeVar;
    host.m_storeHomeVar = StoreHomeVar;
    host.m_getAns = GetAns;
    host.m_storeAns = StoreAns;
    host.m_getZVar = GetZVar;
    host.m_storeZVar = StoreZVar;
    host.m_getMatrixVar = GetMatrixVar;
    host.m_storeMatrixVar = StoreMatrixVar;
    host.m_getListVar = GetListVar;
    host.m_storeListVar = StoreListVar;
    host.m_getHAngle = GetHAngle;
    host.m_setHAngle = SetHAngle;
    host.m_getHDigits = GetHDigits;
    host.m_setHDigits = SetHDigits;
    host.m_getHFormat = GetHFormat;
    host.m_setHFormat = SetHFormat;
    host.m_getHComplex = GetHComplex;
    host.m_setHComplex = SetHComplex;
    host.m_getLanguage = GetLanguage;
    host.m_setLanguage = SetLanguage;
    // The table is handed over only after it is filled, so the command layer is not given a
    // half-filled one.
    CmdSetVariableHost(host);
}

// An empty host takes the place of the filled one, so the functions above are no longer offered to
// the command layer.
void SysUnregisterBuiltinVariables() { CmdSetVariableHost(TCmdVariableHost{}); }
