// Plot ranges: the empty range and its widening, the trigonometric window, and the checks a
// range passes before it is drawn or stored.

#include "graphing/plot_range.h"

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/num_value.h"
#include "system/sys_settings.h"

namespace {

// 1 + 7.65E-9: the smallest ratio of the ends of a range that lies away from zero.
constexpr TDecimal k_narrowRatio = DecMakeConst(1, 0, 0x0100000000765000ULL);
// 7.65E-497: the smallest width of a range that holds zero.
constexpr TDecimal k_narrowWidth = DecMakeConst(1, -497, 0x0765000000000000ULL);
// 127 pi / 48 and 476.25 (127 * 3.75): half the width of the trigonometric window.
constexpr TDecimal k_trigRadians = DecMakeConst(1, 0, 0x0831213056262000ULL);
constexpr TDecimal k_trigDegrees = DecMakeConst(1, 2, 0x0476250000000000ULL);
constexpr TDecimal k_trigY = DecMakeConst(1, 0, 0x0550000000000000ULL);

TDecimal Negated(const TDecimal& x) {
    TDecimal n;
    DecNegate(x, n);
    return n;
}

bool IsFiniteValue(const TDecimal& x) {
    return x.m_kind == k_decKindPositive || x.m_kind == k_decKindNegative ||
           x.m_kind == k_decKindPositiveAlt;
}

// Whether min..max is wide enough to be drawn.
bool WideEnough(const TDecimal& max, const TDecimal& min) {
    TDecimal t;
    if (DecIsPositive(min)) {
        DecMul(min, k_narrowRatio, t);
        return DecLess(t, max);
    }
    if (DecLess(max, DecConstTable[k_decConstZero])) {
        DecMul(max, k_narrowRatio, t);
        return DecLess(min, t);
    }
    DecSub(max, min, t);
    return DecLess(k_narrowWidth, t);
}

uint32_t CheckAxis(const TDecimal& min, const TDecimal& max, uint32_t order, uint32_t narrow) {
    if (!DecLess(min, max)) return order;
    if (!WideEnough(max, min)) return narrow;
    return 0;
}

}  // namespace

void TPlotRange::SetEmpty() {
    xmin = ymin = DecConstTable[k_decConstPosInf];
    xmax = ymax = DecConstTable[k_decConstNegInf];
}

void TPlotRange::Extend(const TDecimal& x, const TDecimal& y) {
    if (x.m_kind == k_decKindNaN || y.m_kind == k_decKindNaN) return;
    if (DecLess(x, xmin)) xmin = x;
    if (DecLess(xmax, x)) xmax = x;
    if (DecLess(y, ymin)) ymin = y;
    if (DecLess(ymax, y)) ymax = y;
}

void TPlotRange::SetTrig(bool degrees) {
    const TDecimal& half = degrees ? k_trigDegrees : k_trigRadians;
    xmin = Negated(half);
    xmax = half;
    ymin = Negated(k_trigY);
    ymax = k_trigY;
}

void TPlotRange::SetTrigForAngleMode() { SetTrig(SysGetAngleMode(SysCurrentAppModes()) != 0); }

bool TPlotRange::IsFinite() const {
    return IsFiniteValue(xmin) && IsFiniteValue(xmax) && IsFiniteValue(ymin) && IsFiniteValue(ymax);
}

uint32_t TPlotRange::Check(bool checkX, bool checkY) const {
    if (checkX) {
        if (uint32_t m = CheckAxis(xmin, xmax, k_msgXRangeOrder, k_msgXRangeNarrow)) return m;
    }
    if (checkY) {
        if (uint32_t m = CheckAxis(ymin, ymax, k_msgYRangeOrder, k_msgYRangeNarrow)) return m;
    }
    return 0;
}

bool TPlotRange::IsValid() const { return IsFinite() && Check(true, true) == 0; }

TDecimal GraphRangeStep(const TDecimal& lo, const TDecimal& hi, int32_t n) {
    TDecimal d, count, q;
    TDecStatus s = DecAddSubRaw(hi, lo, d, true);
    DecFromInt32(n, count);
    TDecStatus t = DecDivRaw(d, count, q);
    DecNormalize(DecStatusOk(t) && s == k_decStatusInexact ? k_decStatusInexact : t, q);
    return q;
}
