// The generic app variable routines.

#include "system/sys_app_vars.h"

#include <cstring>
#include <string>
#include <vector>

#include "decimal/dec_intparts.h"
#include "language/cmd_table.h"
#include "language/eval_substitute.h"
#include "language/eval_teller.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "system/sys_apps.h"

namespace {

// A range check, keyed by app index and variable name; registering the same pair again replaces
// the routine, so a pair has at most one entry.
struct CheckEntry {
    int appIndex;
    std::u16string name;
    TAppVarCheck check;
};
std::vector<CheckEntry> s_checks;

// The low byte of the parameter is the slot, a 32-bit word index into the data block. Byte 1 is a
// bit number for flags and an upper limit for integers; expressions use the top byte as well.
std::uint32_t Param(const TCmdRecord* r) { return std::uint32_t(r->m_parameter.m_value); }
std::uint32_t Slot(const TCmdRecord* r) { return Param(r) & 0xFF; }
std::uint32_t Byte1(const TCmdRecord* r) { return (Param(r) >> 8) & 0xFF; }

// `bytes` at byte `offset` of the data block; null when the block is missing or too short,
// so that a short block read from a file is never read past.
std::uint8_t* At(TAppInstance* app, std::uint32_t offset, std::uint32_t bytes, bool write) {
    if (!app) return nullptr;
    std::uint8_t* data = write ? SysAppGetDataForWrite(app) : SysAppGetData(app);
    // The sum is made in 64 bits so that a large offset cannot wrap and pass the test. A decimal
    // at slot 255 starts at byte 1020 and needs a block of at least 1036 bytes.
    if (!data || std::uint64_t(offset) + bytes > app->m_dataSize) return nullptr;
    return data + offset;
}

TQVObj* Error(int code) { return ObjErrorObject(code); }

bool RealValue(const TQVObj* value, TDecimal& out) {
    return ObjIsReal(value) && ObjGetReal(value, &out);
}

// A decimal takes 16 bytes, so one at slot 3 fills bytes 12 to 27, the words of slots 3 to 6. It
// is copied bytewise because a slot is only sure to be a multiple of 4. The object passed in is
// also the result.
TQVObj* StoreReal(const TCmdRecord* r, TQVObj* value, const TDecimal& d) {
    std::uint8_t* p = At(SysAppRecordOwner(r), 4 * Slot(r), sizeof(TDecimal), true);
    if (!p) return Error(k_errInvalidInput);
    std::memcpy(p, &d, sizeof d);
    return value;
}

// Maps 0 to 3 to a mode word of the instance's header, not of its data block; other numbers give
// null. `app` must not be null.
std::int32_t* ModeWord(TAppInstance* app, std::uint32_t which) {
    TAppModeWords& m = app->m_header.m_modes;
    switch (which) {
        case 0:
            return &m.m_angle;
        case 1:
            return &m.m_format;
        case 2:
            return &m.m_digits;
        case 3:
            return &m.m_complex;
        default:
            return nullptr;
    }
}

TQVObj** ExprSlot(const TCmdRecord* r, bool write) {
    return reinterpret_cast<TQVObj**>(
        At(SysAppRecordOwner(r), SysAppExprOffset(Param(r)), sizeof(TQVObj*), write));
}

}  // namespace

void SysRegisterAppVarCheck(int appIndex, const char16_t* name, TAppVarCheck check) {
    for (CheckEntry& e : s_checks) {
        if (e.appIndex == appIndex && e.name == name) {
            e.check = check;
            return;
        }
    }
    s_checks.push_back(CheckEntry{appIndex, name, check});
}

bool SysAppVarCheckPasses(TAppInstance* app, const char16_t* name, const std::uint8_t* value) {
    TDecimal d;
    // The value may lie anywhere in a loaded block, so it is copied into an aligned decimal before
    // the check sees it.
    std::memcpy(&d, value, sizeof d);
    const int index = app ? app->m_header.m_appIndex : -1;
    for (const CheckEntry& e : s_checks) {
        if (e.appIndex == index && name && e.name == name && !e.check(app, d)) return false;
    }
    return true;
}

std::uint32_t SysAppExprOffset(std::uint32_t p) {
    // Bits 28-29 times bits 24-27, plus bits 30-31, give the index of the reference. References
    // are 8 bytes apart and start two words after the slot. For p = 0x63000005 the slot is 5 and
    // the index 2 * 3 + 1 = 7, so the offset is 4 * (5 + 2 + 14) = 84.
    std::uint32_t index = ((p >> 28) & 3) * ((p >> 24) & 15) + (p >> 30);
    return 4 * ((p & 0xFF) + 2 + 2 * index);
}

TQVObj* SysAppVarGetReal(const TCmdRecord* r, TQVObj**, int) {
    const std::uint8_t* p = At(SysAppRecordOwner(r), 4 * Slot(r), sizeof(TDecimal), false);
    if (!p) return Error(k_errInvalidInput);
    TDecimal d;
    std::memcpy(&d, p, sizeof d);
    return ObjNewReal(d, 0);
}

TQVObj* SysAppVarSetReal(const TCmdRecord* r, TQVObj* value, TQVObj**, int) {
    TDecimal d;
    if (!RealValue(value, d)) return Error(k_errBadArgumentType);
    return StoreReal(r, value, d);
}

// The type and then the registered check are tested before anything is written, so a refused value
// leaves the old one in place.
TQVObj* SysAppVarSetChecked(const TCmdRecord* r, TQVObj* value, TQVObj**, int) {
    TDecimal d;
    if (!RealValue(value, d)) return Error(k_errBadArgumentType);
    TAppInstance* app = SysAppRecordOwner(r);
    int index = app ? app->m_header.m_appIndex : -1;
    for (const CheckEntry& e : s_checks) {
        if (e.appIndex == index && r->m_name && e.name == r->m_name && !e.check(app, d))
            return Error(k_errOutOfBounds);
    }
    return StoreReal(r, value, d);
}

TQVObj* SysAppVarSetBool(const TCmdRecord* r, TQVObj* value, TQVObj**, int) {
    TDecimal d;
    if (!RealValue(value, d)) return Error(k_errInvalidInput);
    // Any nonzero real becomes 1: storing 5 writes 1 and also answers with the shared 1, not with
    // the 5.
    TQVObj* shared = DecIsZero(d) ? ObjStaticZero() : ObjStaticOne();
    TDecimal stored;
    ObjGetReal(shared, &stored);
    TQVObj* result = StoreReal(r, shared, stored);
    return result;
}

TQVObj* SysAppVarGetFlag(const TCmdRecord* r, TQVObj**, int) {
    TAppInstance* app = SysAppRecordOwner(r);
    const std::uint8_t* p = At(app, 4 * Slot(r), 4, false);
    if (!p) return Error(k_errInvalidInput);
    std::uint32_t word, reference = 0;
    std::memcpy(&word, p, 4);
    if (const auto* defaults = static_cast<const std::uint8_t*>(SysAppDefaultObjects(app)))
        std::memcpy(&reference, defaults + 4 * Slot(r), 4);
    std::uint32_t bit = 1u << (Byte1(r) & 31);
    // A flag reads as 1 when its bit differs from the default image, not when the bit is set. With
    // bit 3 set in the defaults, a stored word with bit 3 set reads 0 and one with it clear reads
    // 1. Without defaults the reference is 0 and the bit reads as it is.
    return (word & bit) == (reference & bit) ? ObjStaticZero() : ObjStaticOne();
}

TQVObj* SysAppVarSetFlag(const TCmdRecord* r, TQVObj* value, TQVObj**, int) {
    TDecimal d;
    if (!RealValue(value, d)) return Error(k_errInvalidInput);
    TAppInstance* app = SysAppRecordOwner(r);
    std::uint8_t* p = At(app, 4 * Slot(r), 4, true);
    if (!p) return Error(k_errInvalidInput);
    std::uint32_t word, reference = 0;
    std::memcpy(&word, p, 4);
    if (const auto* defaults = static_cast<const std::uint8_t*>(SysAppDefaultObjects(app)))
        std::memcpy(&reference, defaults + 4 * Slot(r), 4);
    std::uint32_t bit = 1u << (Byte1(r) & 31);
    // The inverse of SysAppVarGetFlag: zero restores the default bit and nonzero stores its
    // opposite. If the default bit is set, storing 1 clears it; the other 31 bits of the word are
    // kept.
    std::uint32_t wanted = DecIsZero(d) ? (reference & bit) : (~reference & bit);
    word = (word & ~bit) | wanted;
    std::memcpy(p, &word, 4);
    return value;
}

TQVObj* SysAppVarSetInt(const TCmdRecord* r, TQVObj* value, TQVObj**, int) {
    TDecimal d;
    if (!RealValue(value, d) || !DecIsInteger(d)) return Error(k_errInvalidInput);
    std::int64_t n = DecToInt64(d);
    // Byte 1 is the highest value allowed, and 0 there means no such limit. With parameter 0x0507,
    // 5 is stored at byte 28 and 6 is refused.
    if (Byte1(r) != 0 && n > std::int64_t(Byte1(r))) return Error(k_errInvalidInput);
    if (n < INT32_MIN || n > INT32_MAX) return Error(k_errInvalidInput);
    std::uint8_t* p = At(SysAppRecordOwner(r), 4 * Slot(r), 4, true);
    if (!p) return Error(k_errInvalidInput);
    std::int32_t stored = std::int32_t(n);
    std::memcpy(p, &stored, 4);
    return value;
}

// The slot keeps its reference; the caller borrows the object, as with every variable.
TQVObj* SysAppVarGetObject(const TCmdRecord* r, TQVObj**, int) {
    const std::uint8_t* p = At(SysAppRecordOwner(r), 4 * Slot(r), sizeof(TQVObj*), false);
    TQVObj* obj = nullptr;
    if (p) std::memcpy(&obj, p, sizeof obj);
    return obj ? obj : Error(k_errInvalidInput);
}

TQVObj* SysAppVarGetConst(const TCmdRecord* r, TQVObj**, int) {
    // The whole parameter word is the value, read as signed: 0xFFFFFFFF gives -1. No data block is
    // involved.
    return ObjNewRealFromInt(std::int32_t(Param(r)));
}

TQVObj* SysAppVarSetConst(const TCmdRecord*, TQVObj*, TQVObj**, int) {
    return Error(k_errInvalidInput);
}

// Evaluating the expression with the independent variable bound to an argument belongs to
// the graphing piece's equation slots; until they land a call with arguments is refused.
TQVObj* SysAppVarGetExpr(const TCmdRecord* r, TQVObj** args, int count) {
    // Without arguments the stored definition itself is returned, not a copy, and the slot keeps
    // its reference.
    if (count <= 0) {
        TQVObj** slot = ExprSlot(r, false);
        if (!slot || !*slot) return Error(k_errNoSymbolicDefinition);
        return *slot;
    }
    // F1(3): the expression with the app's independent variable bound to the argument, run
    // by the evaluator on this frame (no nested evaluation).
    EvalTeller t(args, count);
    // This routine is entered again once the bound expression has run; the result is then taken
    // from the slot, before the definition is looked up and substituted a second time.
    if (t.IsReentry()) return t.TakeSlot();
    TQVObj** slot = ExprSlot(r, false);
    if (!slot || !*slot) return Error(k_errNoSymbolicDefinition);
    if (count > 1) return Error(k_errInvalidInput);
    TQVObj* variable =
        ParseText(SysAppIndependentVarName(SysAppRecordOwner(r)), nullptr, false, nullptr, nullptr);
    if (ObjIsError(variable)) return variable;
    ObjAddRef(variable);
    // With X * X + 1 in the slot and X as the variable, F1(3) becomes 3 * 3 + 1. The variable is
    // held during the substitution, and the result is held while the variable is released, in case
    // they share an object.
    TQVObj* bound = EvalSubstitute(*slot, variable, args[0]);
    ObjAddRef(bound);
    ObjRelease(variable);
    ObjDropRef(bound);
    if (ObjIsError(bound)) return bound;
    t.SetSlot(0, bound);
    return t.Run(bound);
}

TQVObj* SysAppVarSetExpr(const TCmdRecord* r, TQVObj* value, TQVObj**, int) {
    TQVObj** slot = ExprSlot(r, true);
    if (!slot) return Error(k_errInvalidInput);
    TQVObj* stored = value;
    if (ObjIsString(value)) {
        const char16_t* text = ObjStringText(value);
        if (!text || !*text) {
            // Empty text removes the definition: its reference is given up and the slot set to
            // null, so a later read reports that there is no definition.
            ObjRelease(*slot);
            *slot = nullptr;
            // No null test is needed: the reference lies at least 8 bytes beyond this word, so the
            // bounds test already passed for it covers the word too.
            std::uint8_t* word = At(SysAppRecordOwner(r), 4 * Slot(r), 4, true);
            std::uint32_t bits;
            std::memcpy(&bits, word, 4);
            // Bits 24-27 of the parameter number the definition's bit in the slot word. For p =
            // 0x63000005 this clears bit 3 of the word at byte 20.
            bits &= ~(1u << ((Param(r) >> 24) & 15));
            std::memcpy(word, &bits, 4);
            return value;
        }
        stored = ParseText(text, nullptr, false, nullptr, nullptr);
        // Parsing comes before the slot is touched, so text that does not parse leaves the old
        // definition in place.
        if (ObjIsError(stored)) return stored;
    }
    // The new reference is taken before the old one is released; otherwise storing the object
    // already in the slot could free it.
    ObjAddRef(stored);
    ObjRelease(*slot);
    *slot = stored;
    return stored;
}

TQVObj* SysAppVarGetMode(const TCmdRecord* r, TQVObj**, int) {
    TAppInstance* app = SysAppRecordOwner(r);
    std::int32_t* word = app ? ModeWord(app, Param(r)) : nullptr;
    if (!word) return Error(k_errInvalidInput);
    // The raw word is returned, so 0 means that the app follows the home setting.
    return ObjNewRealFromInt(*word);
}

TQVObj* SysAppVarSetMode(const TCmdRecord* r, TQVObj* value, TQVObj**, int) {
    // The highest value of each mode word, in ModeWord's order: angle, format, digits, complex.
    // Digits accept 0 to 11, for example.
    static constexpr std::int32_t k_limits[4] = {2, 4, 11, 2};
    TAppInstance* app = SysAppRecordOwner(r);
    std::int32_t* word = app ? ModeWord(app, Param(r)) : nullptr;
    TDecimal d;
    if (!word || !RealValue(value, d) || !DecIsInteger(d)) return Error(k_errInvalidInput);
    std::int64_t n = DecToInt64(d);
    // Param(r) is a valid index here because ModeWord has already answered null for anything above
    // 3.
    if (n < 0 || n > k_limits[Param(r)]) return Error(k_errInvalidInput);
    *word = std::int32_t(n);
    // The override lives in the app file's header: the file must be written again.
    app->m_flags |= k_appDataChanged | k_appShownChanged;
    // Called after the new word is in place, so that the sync can see it.
    SysSyncCasSettings();
    return value;
}

TAppInstance* SysAppRecordOwner(const TCmdRecord* r) {
    // The pooled flag is tested before m_kind is read as an instance pointer, since a plain table
    // row carries no owner. A pooled record therefore acts on its own app even while another one
    // is current.
    if (r && (r->m_flags & k_cmdPooled) && r->m_kind.m_pointer)
        return static_cast<TAppInstance*>(const_cast<void*>(r->m_kind.m_pointer));
    return SysCurrentApp();
}
