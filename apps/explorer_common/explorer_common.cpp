// The explorers' shared block fields, test-state steps, random draws and number texts.

#include "apps/explorer_common/explorer_common.h"

#include <algorithm>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "decimal/num_random_gamma.h"
#include "language/obj.h"
#include "system/sys_apps.h"
#include "system/sys_settings.h"

// Converts, steps and formats the small values the explorers keep, holding no state of its own.
// Block fields are assembled byte by byte, so a block has one layout on every host and an offset
// needs no alignment. Changed values go back through a return value or a reference, which leaves
// saving and repainting to the caller. The random draw works on the calculator's seed, and the
// number texts take their decimal mark from its settings.
std::int32_t ExpGetI32(const std::uint8_t* block, int offset) {
    const std::uint8_t* p = block + offset;
    // Each byte is widened to unsigned before its shift, so a high top byte never shifts into a
    // sign bit: FE FF FF FF gives 0xFFFFFFFE, which converts to -2.
    std::uint32_t u = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                      std::uint32_t(p[3]) << 24;
    return static_cast<std::int32_t>(u);
}

void ExpPutI32(std::uint8_t* block, int offset, std::int32_t value) {
    std::uint32_t u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) block[offset + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::int32_t ExpClamp(std::int32_t value, std::int32_t lo, std::int32_t hi) {
    return std::clamp(value, lo, hi);
}

bool ExpRequestCheck(std::uint32_t& state, std::uint8_t moved) {
    // The request bit stays set until ExpWindowKey clears it at the next key, so pressing CHECK
    // twice in a row costs one try: 0x101 becomes 0x211, then stays.
    if (ExpAnswered(state) || (state & k_expCheckRequested) || !moved) return false;
    state += k_expTryUnit;
    state |= k_expCheckRequested;
    return true;
}

std::int32_t ExpStepMagnitude(std::int32_t value, bool up, const std::int32_t* magnitudes,
                              int count) {
    // The search runs on the size alone and puts the sign back at the end. Both ends of the table
    // are read, so count must be at least 1.
    std::int32_t sign = value < 0 ? -1 : 1, m = value < 0 ? -value : value;
    if (up) {
        // The strict comparison skips an entry equal to m, and a value between two entries moves
        // to its neighbour. With 5, 10, 20, stepping -10 up gives -20 and down gives -5.
        for (int i = 0; i < count; ++i)
            if (magnitudes[i] > m) return sign * magnitudes[i];
        return sign * magnitudes[count - 1];
    }
    for (int i = count - 1; i >= 0; --i)
        if (magnitudes[i] < m) return sign * magnitudes[i];
    return sign * magnitudes[0];
}

std::int32_t ExpShiftStep(std::uint32_t test, std::int32_t step) {
    if (ExpTesting(test)) return 1;
    return step == 1 ? 20 : step == 2 ? 5 : 10;
}

bool ExpStepWithin(std::int32_t& value, std::int32_t by, std::int32_t lo, std::int32_t hi) {
    std::int32_t next = value + by;
    // A step that would overshoot is refused whole, not cut to the limit: 95 + 10 with hi 100
    // stays 95.
    if (next < lo || next > hi) return false;
    value = next;
    return true;
}

int ExpNextParam(int level, int selected, bool forward, int count,
                 bool (*uses)(int level, int param)) {
    for (int i = 1; i <= count; ++i) {
        // Adding count makes a negative remainder positive: from 0 backward with count 4, (-1 % 4
        // + 4) % 4 is 3. The last round comes back to selected itself.
        int p = ((selected + (forward ? i : -i)) % count + count) % count;
        if (uses(level, p)) return p;
    }
    return selected;
}

int ExpRandomIndex(int n) {
    TDecimal r, scaled, count;
    NumRandom(r, SysSettings().m_randomSeed);
    DecFromInt32(n, count);
    DecMulRaw(count, r, scaled);
    // The clamp holds the index in range however the product converts. It needs n of at least 1,
    // or its lower bound would exceed the upper.
    return std::clamp(DecToInt32(scaled), 0, n - 1);
}

std::u16string ExpTenthsText(std::int32_t tenths) {
    // In 64 bits even the lowest int32 can be negated.
    std::int64_t v = tenths;
    std::u16string out;
    // The sign is written apart because the whole part can lose it: -5 has the whole part 0 but
    // must read "-0.5".
    if (v < 0) {
        out += u'-';
        v = -v;
    }
    std::string whole = std::to_string(v / 10);
    for (char c : whole) out += char16_t(c);
    if (v % 10 != 0) {
        out += SysDecimalSeparator();
        out += char16_t(u'0' + v % 10);
    }
    return out;
}

std::u16string ExpSignedTenths(std::int32_t tenths) {
    return (tenths >= 0 ? u"+" : u"") + ExpTenthsText(tenths);
}

std::u16string ExpFormat(const TDecimal& value, std::uint32_t digitsWord) {
    char16_t buffer[k_decFormatMaxUnits];
    if (!DecFormatW(value, buffer, DecFormatChars(SysDecimalSeparator(), 0, u'E'), digitsWord, 0))
        return u"?";
    std::u16string out(buffer);
    std::replace(out.begin(), out.end(), u'\u2212', u'-');
    return out;
}

TDecimal ExpScaled(std::int64_t n, int places) {
    TDecimal out, num, den;
    std::int64_t scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    // Values here stay far inside 32 bits.
    DecFromInt32(static_cast<std::int32_t>(std::clamp<std::int64_t>(n, INT32_MIN, INT32_MAX)), num);
    // Unlike n, the scale is not clamped, so places may be at most 9. For n = 25 and places = 1
    // this divides 25 by 10.
    DecFromInt32(static_cast<std::int32_t>(scale), den);
    DecDiv(num, den, out);
    return out;
}

bool ExpIsIgnoredKey(int code) {
    return code == 13 || code == 16 || code == 17 || code == 67 || code == 68;
}

bool ExpRealArgs(TQVObj** args, int argCount, int count, TDecimal* out) {
    // Surplus arguments are ignored. When a later one is not real, the values before it are
    // already in out.
    if (argCount < count) return false;
    for (int i = 0; i < count; ++i) {
        if (!ObjIsReal(args[i])) return false;
        out[i] = *ObjReal(args[i]);
    }
    return true;
}

TAppInstance* ExpCurrentAppOf(int appIndex) {
    TAppInstance* app = SysCurrentApp();
    return app && app->m_header.m_appIndex == appIndex ? app : nullptr;
}
