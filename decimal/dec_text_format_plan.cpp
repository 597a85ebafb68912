// Decimals to text under the digit and width budgets: the round-and-measure
// planners of the display modes (standard, fixed, scientific, engineering) and
// the writing of their shapes through the bounded writer.
#include "decimal/dec_text_format_plan.h"

#include <algorithm>
#include <cstdint>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "decimal/dec_text_format_layout.h"
#include "decimal/dec_text_internal.h"

using namespace dec_text_format;

int DecSignificantDigits(uint64_t mant) {
    mant &= 0x0FFFFFFFFFFFFFFFULL;
    if (mant == 0) return 0;
    return 15 - __builtin_ctzll(mant) / 4;
}

int DecDigitsNeeded(const TDecimal& x) {
    const int32_t e = x.m_exp;
    if (e > 13) return e + 1;
    const int sig = DecSignificantDigits(x.m_mant);
    if (e < 0) return sig;
    return std::max(e + 1, sig);
}

int DecFormatSlack(const TDecimal& x, uint32_t layout, int before, uint32_t flags, int after,
                   uint32_t chars) {
    return Slack(x.m_kind < 0, x.m_exp, layout, before, flags, after, chars);
}

namespace {

int Measure(const TDecimal& s, int32_t printedExp, uint32_t layout, int before, uint32_t flags,
            int after, uint32_t chars) {
    return Slack(s.m_kind < 0, printedExp, layout, before, flags, after, chars);
}

// Standard and fixed modes: positional text when it fits the budgets, else a
// request for scientific notation (or no room at all).
TPlan PlanPositional(const TDecimal& x, uint32_t chars, uint32_t layout, uint32_t flags,
                     TShape& shape) {
    const bool standard = (flags & k_decFmtModeMask) == k_decFmtStandard;
    const int width = static_cast<int>(LayoutByte(layout, 1));
    int k = static_cast<int>(LayoutByte(layout, standard ? 0 : 2));
    const bool small = BelowHalf(x);
    TDecimal s = RoundAt(x, k, small);
    int g = DecDigitsNeeded(s);
    int n = k;
    while (g <= width) {
        const int32_t l = s.m_exp;
        if (l < 0) {
            if (g - l + 1 > width) return TPlan::k_scientific;
            const int slack = Measure(s, 0, layout, -l, flags, g, chars);
            if (slack < -3) return TPlan::k_scientific;
            if (slack < 0) {
                // One rounding from x, to as many significant digits as fit.
                s = RoundAt(x, g + slack, true);
                g = DecDigitsNeeded(s);
                if (s.m_exp >= 0) continue;  // rounded up to 1: lay it out again
                n = g;
            } else if (standard) {
                n = g;
            }
            shape = {s, true, -s.m_exp, n, 0};
            return TPlan::k_written;
        }
        const int d = l + 1;
        if (Measure(s, 0, layout, d, flags, 0, chars) < 0) return TPlan::k_scientific;
        const int full = Measure(s, 0, layout, d, flags, g - d, chars);
        if (full < 0 && g + full < d) return TPlan::k_scientific;
        if (standard) n = std::min(n, g - d);
        const int slack = Measure(s, 0, layout, d, flags, n, chars);
        if (slack >= 0) {
            shape = {s, false, d, n, 0};
            return TPlan::k_written;
        }
        n += slack;
        if (n < 0) return TPlan::k_noRoom;
        s = RoundAt(x, n, small);
        g = DecDigitsNeeded(s);
    }
    return TPlan::k_scientific;
}

// Digits before the point in engineering notation: the exponent becomes a
// multiple of three.
int EngineeringLeadDigits(int32_t l) { return l >= 0 ? l % 3 + 1 : 3 - (2 - l) % 3; }

// Scientific (one digit before the point) and engineering notation; n digits
// after the point at most.
TPlan PlanExponential(const TDecimal& x, uint32_t chars, uint32_t layout, uint32_t flags,
                      bool engineering, int n, TShape& shape) {
    for (;;) {
        int32_t l = x.m_exp;
        int d = engineering ? EngineeringLeadDigits(l) : 1;
        TDecimal s = RoundAt(x, n + d, true);
        if (s.m_exp != l) {
            // The rounding carried into a new leading digit: s is now exactly a power of ten,
            // so it is laid out as it stands. Rounding x again to the wider count of the new
            // exponent could undo the carry and print the old digits under the new exponent.
            l = s.m_exp;
            d = engineering ? EngineeringLeadDigits(l) : 1;
        }
        const int32_t printedExp = l - (d - 1);
        const int slack = Measure(s, printedExp, layout, d, flags, n, chars);
        if (slack >= 0) {
            shape = {s, false, d, n, printedExp};
            return TPlan::k_written;
        }
        n += slack;
        if (n < 0) return TPlan::k_noRoom;
    }
}

}  // namespace

namespace dec_text_format {

bool PlanBelowOneRounded(const TDecimal& x, int digits, TShape& shape) {
    const TDecimal s = RoundAt(x, digits, true);
    if (s.m_exp >= 0) return false;
    shape = {s, true, -s.m_exp, DecDigitsNeeded(s), 0};
    return true;
}

bool PlanPositionalRounded(const TDecimal& x, int room, TShape& shape) {
    const TDecimal s = RoundAt(x, room, false);
    if (s.m_exp != x.m_exp || s.m_mant == 0) return false;
    const int d = x.m_exp + 1;
    shape = {s, false, d, std::min(room, DecDigitsNeeded(s) - d), 0};
    return true;
}

}  // namespace dec_text_format

namespace {

// The text is laid out into a local buffer of the writer's own units and
// handed over whole, so the writer checks its bound once. The local buffer
// holds the longest text any caller's buffer can (k_decFormatMaxUnits).
template <class Unit>
void WriteShapeIn(const TShape& shape, TDecTextWriter& w, uint32_t chars, uint32_t flags) {
    constexpr std::size_t k_perPoint = sizeof(Unit) == 1 ? 3 : 1;
    constexpr std::size_t k_capacity = k_decFormatMaxUnits * k_perPoint + TDigitText::k_chunk;
    if (LaidOutCapacity<Unit>(shape) > k_capacity) {
        w.Fail();
        return;
    }
    Unit text[k_capacity];
    const Unit* const end = LayOut(shape, text, chars, flags);
    w.PutRun(text, static_cast<std::size_t>(end - text));
}

void WriteShape(const TShape& shape, TDecTextWriter& w, uint32_t chars, uint32_t flags) {
    if (w.Utf8())
        WriteShapeIn<char>(shape, w, chars, flags);
    else
        WriteShapeIn<char16_t>(shape, w, chars, flags);
}

}  // namespace

namespace dec_text_format {

bool FormatMode(const TDecimal& x, TDecTextWriter& w, uint32_t chars, uint32_t layout,
                uint32_t flags) {
    const uint32_t mode = flags & k_decFmtModeMask;
    TShape shape;
    if (mode == k_decFmtStandard && PlanStandard(x, chars, layout, flags, shape)) {
        WriteShape(shape, w, chars, flags);
        return w.Ok();
    }
    int n = static_cast<int>(LayoutByte(layout, 2));
    if (mode == k_decFmtStandard || mode == k_decFmtFixed) {
        switch (PlanPositional(x, chars, layout, flags, shape)) {
            case TPlan::k_written:
                WriteShape(shape, w, chars, flags);
                return w.Ok();
            case TPlan::k_noRoom:
                return false;
            case TPlan::k_scientific:
                break;
        }
        if (mode == k_decFmtStandard) n = std::max(DecSignificantDigits(x.m_mant), 1) - 1;
    }
    const bool engineering = mode == k_decFmtEngineering;
    if (PlanExponential(x, chars, layout, flags, engineering, n, shape) != TPlan::k_written)
        return false;
    WriteShape(shape, w, chars, flags);
    return w.Ok();
}

}  // namespace dec_text_format
