// Decimals to text, the entry points: the special values, the fraction and
// degrees-minutes-seconds forms and the display modes through the bounded
// writer (DecFormatInto), and the UTF-16 and UTF-8 formatters, which take the
// Home fast path first, then the direct standard-mode writers.
#include <cstddef>
#include <cstdint>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "decimal/dec_text_format_direct.h"
#include "decimal/dec_text_format_home.h"
#include "decimal/dec_text_format_plan.h"
#include "decimal/dec_text_internal.h"

using namespace dec_text_format;

namespace {

// Every number the direct path hands on: through the bounded writer.
template <class Unit>
[[gnu::noinline]] Unit* FormatThroughWriter(const TDecimal& x, Unit* buffer, std::size_t size,
                                            uint32_t chars, uint32_t layout, uint32_t flags) {
    TDecTextWriter w(buffer, size);
    const bool ok = DecFormatInto(x, w, chars, layout, flags) && w.Ok();
    w.Terminate();
    return ok ? buffer : nullptr;
}

// Every number the Home fast path hands on: the direct writers, then the
// bounded writer (out of line, so that the fast path keeps no stack frame).
template <class Unit>
[[gnu::noinline]] Unit* FormatOther(const TDecimal& x, Unit* buffer, std::size_t size,
                                    uint32_t chars, uint32_t layout, uint32_t flags) {
    if (FormatStandardLean(x, buffer, size, chars, layout, flags) ||
        FormatStandardDirect(x, buffer, size, chars, layout, flags))
        return buffer;
    return FormatThroughWriter(x, buffer, size, chars, layout, flags);
}

}  // namespace

bool DecFormatInto(const TDecimal& x, TDecTextWriter& w, uint32_t chars, uint32_t layout,
                   uint32_t flags) {
    switch (x.m_kind) {
        case k_decKindPosInf:
            w.PutAscii("Inf");
            return w.Ok();
        case k_decKindNegInf:
            w.PutAscii("-Inf");
            return w.Ok();
        case k_decKindPositive:
        case k_decKindNegative:
        case k_decKindPositiveAlt:
            break;
        default:
            w.PutAscii("NaN");
            return w.Ok();
    }
    const bool dms = (flags & k_decFmtDms) != 0 || (x.m_flags & k_decFlagDms) != 0;
    TDecimal v = x;
    if (v.m_kind == k_decKindPositiveAlt) v.m_kind = k_decKindPositive;
    // Rounding to 12 digits also clears the value's degrees-minutes-seconds mark; a value
    // that already ends within them and lies in the user range only has its flags set.
    if ((v.m_mant >> 60) == 0 && (v.m_mant & k_decMantGuardMask) == 0 && v.m_mant != 0 &&
        v.m_exp >= k_decExpMin && v.m_exp <= k_decExpMax)
        v.m_flags = k_decFlagNormalized;
    else
        DecNormalize(0, v);
    if ((flags & k_decFmtFraction) != 0) {
        if (!DecIsInteger(v)) return DecFormatFractionInto(v, w, chars, layout, flags);
        flags &= ~(k_decFmtFraction | k_decFmtModeMask);  // whole numbers: standard mode
    }
    if (dms && v.m_exp >= -11 && !DecIsInteger(v))
        return DecFormatDmsInto(v, w, chars, layout, flags);
    return FormatMode(v, w, chars, layout, flags);
}

char16_t* DecFormatW(const TDecimal& x, char16_t* buffer, std::size_t size, uint32_t chars,
                     uint32_t layout, uint32_t flags) {
    if (FormatHome(x, buffer, size, chars, layout, flags)) [[likely]]
        return buffer;
    return FormatOther(x, buffer, size, chars, layout, flags);
}

char* DecFormat(const TDecimal& x, char* buffer, std::size_t size, uint32_t chars, uint32_t layout,
                uint32_t flags) {
    if (FormatHome(x, buffer, size, chars, layout, flags)) [[likely]]
        return buffer;
    return FormatOther(x, buffer, size, chars, layout, flags);
}
