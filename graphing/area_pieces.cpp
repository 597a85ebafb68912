// Steps, poles and endpoint limits of a sampled function (area_pieces.h).
#include "graphing/area_pieces.h"

#include <algorithm>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"

namespace {

// Samples across [a, b], and the bisection steps that locate one jump.
constexpr int k_samples = 64;
constexpr int k_locateSteps = 200;
// A difference that stands out this much against both neighbours is worth locating.
constexpr int k_standsOut = 4;

TDecimal Int(int v) {
    TDecimal d{};
    DecFromInt32(v, d);
    return d;
}

// 10^e.
TDecimal Power(int e) {
    TDecimal d = Int(1);
    d.m_exp += e;
    return d;
}

TDecimal Add(const TDecimal& x, const TDecimal& y) {
    TDecimal r{};
    DecAdd(x, y, r);
    return r;
}

TDecimal Sub(const TDecimal& x, const TDecimal& y) {
    TDecimal r{};
    DecSub(x, y, r);
    return r;
}

TDecimal Mul(const TDecimal& x, const TDecimal& y) {
    TDecimal r{};
    DecMul(x, y, r);
    return r;
}

TDecimal Div(const TDecimal& x, const TDecimal& y) {
    TDecimal r{};
    DecDiv(x, y, r);
    return r;
}

TDecimal Abs(const TDecimal& x) {
    TDecimal r{};
    DecAbs(x, r);
    return r;
}

TDecimal Max(const TDecimal& x, const TDecimal& y) { return DecLess(x, y) ? y : x; }

bool Same(const TDecimal& x, const TDecimal& y) { return !DecLess(x, y) && !DecLess(y, x); }

TDecimal At(TNumFunc f, void* user, const TDecimal& x) {
    TDecimal out{};
    f(x, user, out);
    return out;
}

enum class TLocated { k_continuous, k_jump, k_singular };

// Halves [l, r] toward the larger change until it cannot be halved or is negligible beside
// span: a jump keeps its size, a continuous change vanishes, a pole grows past every sample.
TLocated Locate(TNumFunc f, void* user, TDecimal l, TDecimal r, TDecimal fl, TDecimal fr,
                const TDecimal& span, const TDecimal& scale, TDecimal& at) {
    const TDecimal two = Int(2);
    const TDecimal resolution = Mul(span, Power(-14));
    for (int step = 0; step < k_locateSteps; ++step) {
        if (!DecLess(resolution, Sub(r, l))) break;
        const TDecimal m = Div(Add(l, r), two);
        if (Same(m, l) || Same(m, r)) break;
        const TDecimal fm = At(f, user, m);
        if (!DecIsFinite(fm)) {
            at = m;
            return TLocated::k_singular;
        }
        if (DecLess(Abs(Sub(fr, fm)), Abs(Sub(fm, fl)))) {
            r = m;
            fr = fm;
        } else {
            l = m;
            fl = fm;
        }
    }
    at = Div(Add(l, r), two);
    if (!DecLess(Mul(scale, Power(-7)), Abs(Sub(fr, fl)))) return TLocated::k_continuous;
    if (DecLess(Mul(scale, Power(6)), Max(Abs(fl), Abs(fr)))) return TLocated::k_singular;
    return TLocated::k_jump;
}

}  // namespace

TGraphBreaks GraphFindBreaks(TNumFunc f, void* user, const TDecimal& a, const TDecimal& b,
                             std::vector<TDecimal>& breaks) {
    breaks.clear();
    const TDecimal lo = DecLess(b, a) ? b : a, hi = DecLess(b, a) ? a : b;
    const TDecimal span = Sub(hi, lo);
    if (!DecIsFinite(span) || DecIsZero(span)) return TGraphBreaks::k_none;
    const TDecimal width = Div(span, Int(k_samples));
    TDecimal x[k_samples], y[k_samples];
    TDecimal scale = Int(1);
    for (int i = 0; i < k_samples; ++i) {
        // The midpoints of k_samples equal parts: an end where f has no value is not sampled.
        x[i] = Add(lo, Mul(width, Add(Int(i), Div(Int(1), Int(2)))));
        y[i] = At(f, user, x[i]);
        if (!DecIsFinite(y[i])) return TGraphBreaks::k_singular;
        scale = Max(scale, Abs(y[i]));
    }
    TDecimal change[k_samples - 1];
    for (int i = 0; i + 1 < k_samples; ++i) change[i] = Abs(Sub(y[i + 1], y[i]));
    const TDecimal noticeable = Mul(scale, Power(-9));
    for (int i = 0; i + 1 < k_samples; ++i) {
        TDecimal neighbours = Int(0);
        if (i > 0) neighbours = Max(neighbours, change[i - 1]);
        if (i + 2 < k_samples) neighbours = Max(neighbours, change[i + 1]);
        // A jump stands out against its neighbours; a pole also changes the sign.
        const bool signChange = (y[i].m_kind < 0) != (y[i + 1].m_kind < 0);
        if (!DecLess(noticeable, change[i]) ||
            (!signChange && !DecLess(Mul(neighbours, Int(k_standsOut)), change[i])))
            continue;
        TDecimal at{};
        switch (Locate(f, user, x[i], x[i + 1], y[i], y[i + 1], span, scale, at)) {
            case TLocated::k_singular:
                return TGraphBreaks::k_singular;
            case TLocated::k_jump:
                breaks.push_back(at);
                break;
            case TLocated::k_continuous:
                break;
        }
    }
    return breaks.empty() ? TGraphBreaks::k_none : TGraphBreaks::k_steps;
}

bool GraphIntegratePieces(TNumFunc f, void* user, const TDecimal& tolerance, const TDecimal& a,
                          const TDecimal& b, std::vector<TDecimal> breaks, TDecimal& integral) {
    const bool reversed = DecLess(b, a);
    std::sort(breaks.begin(), breaks.end(),
              [](const TDecimal& x, const TDecimal& y) { return DecLess(x, y); });
    std::vector<TDecimal> ends{reversed ? b : a};
    ends.insert(ends.end(), breaks.begin(), breaks.end());
    ends.push_back(reversed ? a : b);
    TDecimal sum = Int(0);
    for (size_t i = 0; i + 1 < ends.size(); ++i) {
        TDecimal piece{}, estimate{};
        if (!DecStatusOk(NumIntegrate(f, user, tolerance, ends[i], ends[i + 1], piece, &estimate)))
            return false;
        if (estimate.m_kind == k_decKindNegative) return false;
        if (!DecStatusOk(DecAdd(sum, piece, sum))) return false;
    }
    if (reversed) DecNegateInPlace(sum);
    integral = sum;
    return DecIsFinite(sum);
}

TGraphLimit GraphEndpointLimit(TNumFunc f, void* user, const TDecimal& end, const TDecimal& inside,
                               TDecimal& value) {
    value = At(f, user, end);
    if (DecIsFinite(value)) return TGraphLimit::k_value;
    // Ever closer to end from inside: 10^-4, 10^-8, ... of the distance, as long as the decimals
    // still tell the point from end.
    const TDecimal toward = Sub(inside, end);
    bool have = false;
    TDecimal previous{}, last{};
    for (int e = 4; e <= 256; e *= 2) {
        const TDecimal x = Add(end, Mul(toward, Power(-e)));
        if (Same(x, end)) break;
        const TDecimal y = At(f, user, x);
        if (!DecIsFinite(y)) return TGraphLimit::k_unusable;
        previous = last;
        last = y;
        if (e > 4) have = true;
    }
    if (!have) return TGraphLimit::k_unusable;
    // Settled when the last two approaches agree to the twelfth digit.
    const TDecimal size = Max(Int(1), Abs(last));
    if (DecLess(Mul(size, Power(-11)), Abs(Sub(last, previous)))) return TGraphLimit::k_diverges;
    value = last;
    return TGraphLimit::k_value;
}
