// Checks of values read from stored files.

#include "system/sys_stored_check.h"

#include <cstring>

#include "decimal/dec_core.h"
#include "decimal/dec_validate.h"
#include "language/cmd_table.h"
#include "language/obj.h"
#include "language/obj_new.h"
#include "platform/le_bytes.h"
#include "system/sys_app_vars.h"
#include "system/sys_apps.h"

namespace {

// Judges whether stored bytes can be used as decimals, packed cells, text, view settings or app
// modes, and changes none of them. The checks build on each other: a finite decimal must first
// pass the general decimal check, and the settings and app checks apply that finite test to the
// decimals they locate. They share only a constant table of limits.
bool IsFinite(const TDecimal& d) {
    return d.m_kind != k_decKindNaN && d.m_kind != k_decKindPosInf && d.m_kind != k_decKindNegInf;
}

// The largest stored word each override accepts (its setter's limit), in the order of
// TAppModeWords.
constexpr std::int32_t k_modeLimits[4] = {2, 4, 11, 2};

}  // namespace

bool SysStoredValueOk(const std::uint8_t* p) {
    if (!p) return false;
    TDecimal d;
    // Copied because p is a byte pointer that need not be aligned for TDecimal.
    std::memcpy(&d, p, sizeof d);
    return DecIsValidValue(d);
}

bool SysStoredRealOk(const std::uint8_t* p) {
    if (!SysStoredValueOk(p)) return false;
    TDecimal d;
    std::memcpy(&d, p, sizeof d);
    return IsFinite(d);
}

bool SysStoredPackedOk(const std::uint8_t* p, bool specials) {
    if (!p) return false;
    const std::uint32_t low = GetU32LE(p), high = GetU32LE(p + 4);
    if (!DecIsValidPacked(low, high)) return false;
    const std::uint32_t sign = high >> 28;
    return specials || sign == 0 || sign == 9 || sign == 7;
}

bool SysStoredPackedRunOk(const std::uint8_t* p, std::uint32_t count, std::uint32_t maxValues,
                          bool specials) {
    // The count is in bytes: with maxValues 3, 24 passes but 20 and 32 fail. A null pointer passes
    // only with a zero count.
    if (count % 8 != 0 || count / 8 > maxValues || (count && !p)) return false;
    for (std::uint32_t at = 0; at < count; at += 8) {
        if (!SysStoredPackedOk(p + at, specials)) return false;
    }
    return true;
}

bool SysStoredTextOk(const std::uint8_t* p, std::uint32_t count) {
    if (count == 0) return true;
    if (!p || count % 2 != 0 || count < 2) return false;
    // Stops before the last unit, so with 6 bytes only offsets 0 and 2 are tested here. Both bytes
    // must be zero to refuse, since plain Latin letters have one zero byte.
    for (std::uint32_t at = 0; at + 2 < count; at += 2) {
        if (p[at] == 0 && p[at + 1] == 0) return false;
    }
    return p[count - 2] == 0 && p[count - 1] == 0;
}

bool SysStoredNumSettingsOk(const std::uint8_t* image) {
    if (!image) return false;
    for (int k = 0; k < 3; ++k) {
        if (!SysStoredRealOk(image + 16 * k)) return false;
    }
    for (int k = 3; k < 5; ++k) {
        const std::uint8_t* cell = image + 16 * k;
        bool unset = true;
        for (int i = 0; i < 16; ++i) unset = unset && cell[i] == 0;
        if (!unset && !SysStoredRealOk(cell)) return false;
    }
    // The five 16-byte cells end at byte 79. The signed casts turn a stored 0xFFFFFFFF into -1,
    // which fails the ranges below.
    const std::int32_t listMode = std::int32_t(GetU32LE(image + 80));
    const std::int32_t firstColumn = std::int32_t(GetU32LE(image + 84));
    const std::int32_t visible = std::int32_t(GetU32LE(image + 88));
    return (listMode == 0 || listMode == 1) && firstColumn >= 0 && visible >= 1 && visible <= 4;
}

bool SysAppModeWordsOk(const TAppModeWords& m) {
    // Must keep the order of k_modeLimits, which is matched by index.
    const std::int32_t words[4] = {m.m_angle, m.m_format, m.m_digits, m.m_complex};
    for (int k = 0; k < 4; ++k) {
        if (words[k] < 0 || words[k] > k_modeLimits[k]) return false;
    }
    return true;
}

bool SysAppRealSettingsOk(TAppInstance* app) {
    const TAppDescriptor* d = app ? app->m_header.m_descriptor : nullptr;
    if (!d || !d->m_varGroups) return true;
    for (int g = 0; g < d->m_varGroupCount; ++g) {
        const TAppVarGroup& group = d->m_varGroups[g];
        for (int k = 0; group.m_records && k < group.m_count; ++k) {
            const TCmdRecord& r = group.m_records[k];
            if (r.m_evaluate != SysAppVarGetReal) continue;
            // The parameter's low byte counts 4-byte words: 0x105 gives 5, so offset 20.
            const std::uint32_t at = 4 * (std::uint32_t(r.m_parameter.m_value) & 0xFF);
            if (!app->m_data || std::uint64_t(at) + sizeof(TDecimal) > app->m_dataSize)
                return false;
            const std::uint8_t* p = app->m_data.get() + at;
            if (!SysStoredRealOk(p)) return false;
            // Runs after the finite test, so the app's own check never receives a malformed
            // decimal.
            if (r.m_store == SysAppVarSetChecked && !SysAppVarCheckPasses(app, r.m_name, p))
                return false;
        }
    }
    return true;
}
