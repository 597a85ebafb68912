// The step routines of the root finder: evaluation with its normalisation of undefined
// values, progress, midpoints and unit steps, and the interpolation candidates.
#include "decimal/num_raw.h"
#include "decimal/num_root_state.h"

namespace {

bool IsRangeEnd(const TDecimal& x) {
    return x.m_kind == k_decKindPosInf || x.m_kind == k_decKindNegInf;
}

}  // namespace

// Testing one kind is enough because NumRootEvaluate stores NaN, either infinity and huge values
// as positive infinity; a value straight from the callback would need the wider test made there.
bool NumRootUndefined(const TDecimal& f) { return f.m_kind == k_decKindPosInf; }

int NumRootEvaluate(TRootState& s, int i) {
    // The count is raised before the test, so evaluation 20001 ends the search without running the
    // callback.
    if (++s.m_evaluations > k_numRootEvaluationCap) return s.EndWithPair(k_numStatusNoSolution);
    TDecimal v{};
    // A callback that writes nothing leaves this NaN and so counts as undefined.
    DecSetNaN(v);
    s.m_func(s.X(i), s.m_user, v);
    const bool finite = v.m_kind == k_decKindPositive || v.m_kind == k_decKindNegative ||
                        v.m_kind == k_decKindPositiveAlt;
    if (!finite || v.m_exp >= 25000) {
        v = NumConst(k_decConstPosInf);
    } else if (v.m_exp < -24999 || v.m_mant == 0) {
        // An underflow counts as an exact zero, so the point is reported as a root below.
        DecSetZero(v, k_decFlagNormalized);
    }
    if (v.m_kind == k_decKindPositiveAlt) v.m_kind = k_decKindPositive;
    s.F(i) = v;
    if (DecIsZero(v)) {
        *s.m_root = s.X(i);
        *s.m_other = s.X(i);
        return 0;
    }
    return k_rootRun;
}

int NumRootProgress(TRootState& s, const TDecimal& p, const TDecimal& fp, const TDecimal& q,
                    const TDecimal& fq) {
    if (s.m_progress == nullptr) return k_rootRun;
    ++s.m_count;
    // A mirrored search holds its points in descending order; the values must be swapped along
    // with them.
    const bool stop = DecLessEq(p, q) ? s.m_progress(p, q, fp, fq, s.m_user, s.m_count)
                                      : s.m_progress(q, p, fq, fp, s.m_user, s.m_count);
    if (!stop) return k_rootRun;
    return s.EndWithPair(k_decStatusUserAbort);
}

TDecimal NumRootHalve(const TDecimal& x) {
    TDecimal r{};
    const TDecStatus st = DecHalveRaw(x, r);
    DecNormalize(st, r);
    return r;
}

bool NumRootMidpoint(const TDecimal& p, const TDecimal& q, TDecimal& out) {
    if (IsRangeEnd(p) || IsRangeEnd(q)) {
        // Toward a range end the midpoint is the largest finite value on that end's side
        // (a range end never lies between the two points).
        const TDecimal& end = IsRangeEnd(q) ? q : p;
        out = NumConst(end.m_kind < 0 ? k_decConstUserMaxNegative : k_decConstUserMax);
    } else if (DecIsZero(p) || DecIsZero(q)) {
        const TDecimal& other = DecIsZero(p) ? q : p;
        if (DecIsZero(other)) {
            out = other;
        } else if (other.m_exp <= -11) {
            // Near zero, halving would crawl through the exponents, so the exponent drops by 10
            // instead: 4E-11 becomes 4E-21 in one step, where halving needs about 33.
            out = other;
            out.m_exp -= 10;
            // Below the smallest exponent the result becomes 0, which equals the zero end, so the
            // function returns false.
            if (out.m_exp < k_decExpMin) DecSetZero(out, k_decFlagNormalized);
        } else {
            out = NumRootHalve(other);
        }
    } else {
        TDecimal sum{};
        TDecStatus st = DecAddSubRaw(p, q, sum, false);
        TDecStatus st2 = DecHalveRaw(sum, out);
        // One sticky bit must cover both operations: digits lost in the halving set it, otherwise
        // the status of the sum stands.
        DecNormalize(st2 == 1 ? 1 : st, out);
    }
    return !DecEqual(out, p) && !DecEqual(out, q);
}

bool NumRootUlpStep(const TDecimal& p, const TDecimal& q, TDecimal& out) {
    if (DecEqual(p, q)) return false;
    out = p;
    DecNextAfter(out, DecLess(p, q) ? 1 : 0);
    return !DecEqual(out, q);
}

// The points may come in either order: with p = 5 and q = 2, c = 6 gives 1, c = 3 gives 0 and c =
// 2 gives 2.
int NumRootInside(const TDecimal& c, const TDecimal& p, const TDecimal& q) {
    if (DecLess(p, q)) {
        if (DecLessEq(c, p)) return 1;
        return DecLess(c, q) ? 0 : 2;
    }
    if (DecLess(q, p)) {
        if (DecLessEq(p, c)) return 1;
        return DecLess(q, c) ? 0 : 2;
    }
    // Equal ends have no interior, so the answer is 1 whatever c is.
    return 1;
}

void NumRootSnapZero(TDecimal& c, const TDecimal& p, const TDecimal& q) {
    const TDecimal& low = DecLess(p, q) ? p : q;
    const TDecimal& high = DecLess(p, q) ? q : p;
    // Zero must lie strictly inside: with 0 itself as an end, the snapped candidate would be
    // that end again and the bracket would never shrink.
    if (num::IsNeg(low) && DecIsPositive(high) && !DecIsZero(c) && c.m_exp < -10) {
        DecSetZero(c, k_decFlagNormalized);
    }
}

// Takes the zero of the linear-over-linear function through x1, x2 and x4. For (x - 2) / x at 0.5,
// 1 and 4 the values are -3, -1 and 0.5, so a = 2, b = -1, and 4 - (2 / 3) x 3 = 2.
TDecimal NumRootRationalStep(TRootState& s) {
    TNumRaw r;
    const TDecimal s12 = r.Div(r.Sub(s.F(2), s.F(1)), r.Sub(s.X(2), s.X(1)));
    const TDecimal s14 = r.Div(r.Sub(s.F(4), s.F(1)), r.Sub(s.X(4), s.X(1)));
    const TDecimal a = r.Mul(s.F(4), s12);
    const TDecimal b = r.Mul(s.F(2), s14);
    const TDecimal width = r.Sub(s.X(4), s.X(2));
    const TDecimal amb = r.Sub(a, b);
    // Both forms name the same point; starting from the end of smaller |f| keeps the correction
    // short.
    if (DecMagnitudeLessEq(s.F(2), s.F(4))) {
        return r.Round(r.Sub(s.X(2), r.Mul(r.Div(b, amb), width)));
    }
    return r.Round(r.Sub(s.X(4), r.Mul(r.Div(a, amb), width)));
}

// Fits a parabola through x1, x2 and x4: c is its leading coefficient and g its slope at the
// anchor, the end of smaller |f| (x2 on a tie).
TDecimal NumRootMullerStep(TRootState& s) {
    TNumRaw r;
    const TDecimal s12 = r.Div(r.Sub(s.F(2), s.F(1)), r.Sub(s.X(2), s.X(1)));
    const TDecimal d24 = r.Sub(s.X(4), s.X(2));
    const TDecimal s24 = r.Div(r.Sub(s.F(4), s.F(2)), d24);
    const TDecimal c = r.Div(r.Sub(s12, s24), r.Sub(s.X(1), s.X(4)));
    const TDecimal d2m4 = r.Sub(s.X(2), s.X(4));
    const bool anchor4 = DecMagnitudeLess(s.F(4), s.F(2));
    const int h = anchor4 ? 4 : 2;
    const TDecimal g = anchor4 ? r.Sub(s24, r.Mul(c, d2m4)) : r.Add(s24, r.Mul(c, d2m4));
    const TDecimal& fh = s.F(h);
    if (DecIsZero(c)) return r.Round(r.Sub(s.X(h), r.Div(fh, g)));
    // With f2 and f4 of opposite sign the exact discriminant is not negative; Abs keeps a rounding
    // error from handing Sqrt a negative number.
    const TDecimal disc = num::Abs(r.Sub(r.Mul(g, g), r.Mul(r.Mul(NumConst(k_decConstFour), c), fh)));
    const TDecimal root = r.Sqrt(disc);
    // sigma = +1 when the values rise across the bracket (f4 has the sign of x4 - x2).
    const bool rising = DecSameSign(s.F(4), d24);
    const bool gPositive = rising ? DecIsPositive(g) : !num::IsNeg(g);
    // Both branches give the same root, since (g - root)(g + root) = 4 c fh: the one where the
    // parabola's slope has the sign of sigma, hence the crossing inside the bracket.
    TDecimal step{};
    if (gPositive) {
        const TDecimal denom = rising ? r.Add(g, root) : r.Sub(g, root);
        step = r.Div(r.Mul(NumConst(k_decConstTwo), fh), denom);
    } else {
        const TDecimal numer = rising ? r.Sub(g, root) : r.Add(g, root);
        step = r.Div(numer, r.Mul(NumConst(k_decConstTwo), c));
    }
    return r.Round(r.Sub(s.X(h), step));
}

// Returns the vertex of the parabola through three points, measured from xb. For (x - 3)^2 + 1 at
// 0, 2 and 5: sab = -4, sbc = 1, c2 = 1, inner = -2, giving 2 + 1 = 3. The vertex may fall outside
// the points, so MinimumSearch checks its place.
TDecimal NumRootVertexStep(const TDecimal& xa, const TDecimal& fa, const TDecimal& xb,
                           const TDecimal& fb, const TDecimal& xc, const TDecimal& fc) {
    TNumRaw r;
    const TDecimal dab = r.Sub(xa, xb);
    const TDecimal dbc = r.Sub(xb, xc);
    const TDecimal sab = r.Div(r.Sub(fa, fb), dab);
    const TDecimal sbc = r.Div(r.Sub(fb, fc), dbc);
    const TDecimal c2 = r.Div(r.Sub(sab, sbc), r.Sub(xa, xc));
    TDecimal inner{};
    if (DecMagnitudeLessEq(dbc, dab)) {
        inner = r.Add(dbc, r.Div(sbc, c2));
    } else {
        inner = r.Sub(r.Div(sab, c2), dab);
    }
    return r.Round(r.Sub(xb, r.Half(inner)));
}

// True makes BracketCandidate bisect: the bracket is still wider than half the smaller enclosing
// span. With a span of 8, a width of 5 bisects and a width of 3 allows interpolation.
bool NumRootShrinkTest(TRootState& s) {
    TNumRaw r;
    const TDecimal outer1 = num::Abs(r.Sub(s.X(0), s.X(4)));
    const TDecimal outer2 = r.Sub(s.m_x[5], s.m_x[1]);
    TDecimal span{};
    DecMin(outer1, outer2, span);
    if (span.m_kind == k_decKindPosInf || span.m_kind == k_decKindNegInf ||
        span.m_kind == k_decKindNaN) {
        return false;
    }
    const TDecimal width = r.Mul(NumConst(k_decConstTwo), num::Abs(r.Sub(s.m_x[4], s.m_x[2])));
    return DecLess(span, width);
}
