// The root search: start and undefined side, the equal-values walk outward, the minimum
// search on values of one sign, and the bracketed search with its gap search.
#include "decimal/num_raw.h"
#include "decimal/num_root_state.h"

namespace {

const TDecimal& Hundred() {
    static const TDecimal k_hundred = DecMakeConst(1, 2, k_decMantOne);
    return k_hundred;
}

// x4 + 100 (x4 - x2), rounded: the outward step of the equal-values phase.
TDecimal OutwardCandidate(TRootState& s) {
    TNumRaw r;
    return r.Round(r.Add(s.X(4), r.Mul(Hundred(), r.Sub(s.X(4), s.X(2)))));
}

bool ValuesOppositeSign(const TDecimal& a, const TDecimal& b) {
    return (a.m_kind < 0) != (b.m_kind < 0);
}

// Step 1: the guesses, ordered and evaluated.
int Start(TRootState& s, const TDecimal& guess1, const TDecimal& guess2) {
    for (auto& x : s.m_x) DecSetZero(x);
    for (auto& f : s.m_f) DecSetZero(f);
    s.m_x[1] = NumConst(k_decConstNegInfUser);
    s.m_x[5] = NumConst(k_decConstPosInfUser);
    s.m_f[1] = NumConst(k_decConstPosInf);
    s.m_f[5] = NumConst(k_decConstPosInf);
    TDecimal g1 = guess1;
    TDecimal g2 = guess2;
    DecNormalize(0, g1);
    DecNormalize(0, g2);
    if (DecEqual(g1, g2)) {
        if (DecIsZero(g2)) {
            g2 = NumConst(k_decConstOne);
        } else {
            // The 7th significant digit (nibble 8) is raised when it is 0, else lowered.
            const uint64_t unit = 1ULL << 32;
            const bool digitZero = ((g2.m_mant >> 32) & 0xF) == 0;
            g2.m_mant = digitZero ? g2.m_mant + unit : g2.m_mant - unit;
        }
    }
    if (DecLess(g2, g1)) std::swap(g1, g2);
    s.m_x[2] = g1;
    s.m_x[4] = g2;
    int st = NumRootEvaluate(s, 2);
    if (st != k_rootRun) return st;
    st = NumRootEvaluate(s, 4);
    if (st != k_rootRun) return st;
    if (NumRootUndefined(s.m_f[2]) && NumRootUndefined(s.m_f[4])) {
        return s.EndWithPair(k_numStatusBadGuess);
    }
    return k_rootRun;
}

// Step 2: walk from the undefined guess toward the defined one until a defined value.
int UndefinedSide(TRootState& s) {
    if (!NumRootUndefined(s.m_f[2]) && !NumRootUndefined(s.m_f[4])) return k_rootRun;
    s.m_mirror = NumRootUndefined(s.m_f[2]);
    const TDecimal oldOuter = s.X(5);
    const TDecimal oldOuterValue = s.F(5);
    bool midpointLeft = true;
    while (NumRootUndefined(s.F(4))) {
        int st = NumRootProgress(s, s.X(2), s.F(2), s.X(4), s.F(4));
        if (st != k_rootRun) return st;
        s.Move(5, 4);
        TDecimal mid{};
        if (!NumRootMidpoint(s.X(2), s.X(4), mid)) {
            midpointLeft = false;
            break;
        }
        s.X(4) = mid;
        st = NumRootEvaluate(s, 4);
        if (st != k_rootRun) return st;
    }
    s.X(6) = oldOuter;
    s.F(6) = oldOuterValue;
    if (midpointLeft) return k_rootRun;
    int st = NumRootProgress(s, s.X(2), s.F(2), s.X(4), s.F(4));
    if (st != k_rootRun) return st;
    TDecimal neighbour{};
    if (!NumRootUlpStep(s.X(2), s.X(4), neighbour)) return s.EndWithPair(k_numStatusBadGuess);
    s.Move(4, 2);
    s.X(2) = neighbour;
    st = NumRootEvaluate(s, 2);
    if (st != k_rootRun) return st;
    if (NumRootUndefined(s.F(2))) return s.EndWithPair(k_numStatusBadGuess);
    return k_rootRun;
}

// Evaluates an outward candidate in place of x4. A defined value keeps it there; an
// undefined one becomes the outer point x5 (for a candidate from inside also x6), and x4
// gets its point and value back.
int NumRootOuterUpdate(TRootState& s, const TDecimal& cand, bool fromInside, bool& defined) {
    const TDecimal x4 = s.X(4);
    const TDecimal f4 = s.F(4);
    s.X(4) = cand;
    const int st = NumRootEvaluate(s, 4);
    if (st != k_rootRun) return st;
    defined = !NumRootUndefined(s.F(4));
    if (defined) return k_rootRun;
    s.Move(5, 4);
    if (fromInside) s.Move(6, 4);
    s.X(4) = x4;
    s.F(4) = f4;
    return k_rootRun;
}

// The outward search once one side has no midpoint left: constant (42) when the other side
// was already explored to a defined end, otherwise it turns to the other side. Returns
// k_rootRun after a defined value became x4.
int NumRootFlatSearch(TRootState& s) {
    TDecimal previous[2]{};
    int seen = 0;
    int exhaustedSides = 1;  // the side that sent us here
    for (;;) {
        if (!NumRootUndefined(s.F(0)) || exhaustedSides >= 2) {
            // The other side ends in a defined value (or both sides ran into undefined
            // values): the function is constant wherever it is defined.
            *s.m_root = NumConst(k_decConstUserMaxNegative);
            *s.m_other = NumConst(k_decConstUserMax);
            return k_numStatusConstant;
        }
        s.Move(6, 5);
        s.Flip();
        // Try the new side until a defined value or no midpoint is left there.
        for (;;) {
            TDecimal cand = OutwardCandidate(s);
            if (NumRootInside(cand, s.X(4), s.X(5)) != 0 &&
                !NumRootMidpoint(s.X(4), s.X(5), cand)) {
                ++exhaustedSides;
                break;
            }
            if (seen >= 2 && DecEqual(cand, previous[seen % 2])) {
                *s.m_root = NumConst(k_decConstUserMaxNegative);
                *s.m_other = NumConst(k_decConstUserMax);
                return k_numStatusConstant;
            }
            previous[seen % 2] = cand;
            ++seen;
            bool defined = false;
            const int st = NumRootOuterUpdate(s, cand, false, defined);
            if (st != k_rootRun) return st;
            if (defined) return k_rootRun;
            exhaustedSides = 0;
        }
    }
}

// Step 3: while the two values are equal, step outward (alternating sides while both are
// open) until the values differ.
int EqualValues(TRootState& s) {
    while (DecEqual(s.F(2), s.F(4))) {
        int st = NumRootProgress(s, s.X(2), s.F(2), s.X(4), s.F(4));
        if (st != k_rootRun) return st;
        const TDecimal x4 = s.X(4);
        const TDecimal f4 = s.F(4);
        TDecimal cand = OutwardCandidate(s);
        bool fromInside = NumRootInside(cand, s.X(4), s.X(5)) == 0;
        for (;;) {
            if (!fromInside && !NumRootMidpoint(x4, s.X(5), cand)) {
                s.X(4) = x4;
                s.F(4) = f4;
                st = NumRootFlatSearch(s);
                if (st != k_rootRun) return st;
                break;
            }
            bool defined = false;
            st = NumRootOuterUpdate(s, cand, fromInside, defined);
            if (st != k_rootRun) return st;
            if (defined) {
                if (!NumRootUndefined(s.F(0))) s.Flip();
                break;
            }
            fromInside = false;
        }
    }
    return k_rootRun;
}

// ---- Minimum search (values of one sign, |f4| the smaller) --------------------------------

struct TMinPass {
    TDecimal m_cand{};
    TDecimal m_value{};
};

// Moves a candidate that is not strictly between x4 and x5 back into that interval.
// False when no such point exists.
bool MinPlaceCandidate(TRootState& s, TDecimal& cand) {
    const int where = NumRootInside(cand, s.X(4), s.X(5));
    if (where == 0) return true;
    if (where == 2) return NumRootMidpoint(s.X(4), s.X(5), cand);
    const TDecimal& x4 = s.X(4);
    if (!DecIsZero(x4) && x4.m_exp - 5 >= k_decExpMin) {
        TNumRaw r;
        TDecimal step = NumPow10(x4.m_exp - 5);
        if (DecLess(s.X(5), x4)) step = num::Neg(step);
        cand = r.Round(r.Add(x4, step));
        if (NumRootInside(cand, x4, s.X(5)) == 0) return true;
    }
    return NumRootUlpStep(x4, s.X(5), cand);
}

// Evaluates a minimum-search candidate; undefined values pull it back toward x4.
// Returns k_rootRun with a defined value in pass.m_value, 0 for a root, or 1000 when no
// midpoint is left (the search ends).
inline constexpr int k_minEnd = 1000;
int NumRootMinStep(TRootState& s, TMinPass& pass) {
    for (;;) {
        NumRootSnapZero(pass.m_cand, s.X(4), s.X(5));
        s.X(3) = pass.m_cand;
        int st = NumRootEvaluate(s, 3);
        if (st != k_rootRun) return st;
        pass.m_value = s.F(3);
        if (!NumRootUndefined(pass.m_value)) return k_rootRun;
        s.Move(5, 3);
        st = NumRootProgress(s, s.X(4), s.F(4), s.X(5), s.F(5));
        if (st != k_rootRun) return st;
        if (!NumRootMidpoint(s.X(4), s.X(5), pass.m_cand)) return k_minEnd;
    }
}

int MinEnd(TRootState& s) {
    const int st = NumRootProgress(s, s.X(2), s.F(2), s.X(4), s.F(4));
    if (st != k_rootRun) return st;
    const bool atRangeEnd = DecMagnitudeGreaterEq(s.X(4), NumConst(k_decConstMaxBelowTop));
    return s.EndWithPair(atRangeEnd ? k_numStatusNoSolution : k_numStatusExtremum);
}

// |a| <= |b| x 10^-6 (the factor 0 when b's exponent - 6 is below the user range).
bool WithinMillionth(const TDecimal& a, const TDecimal& b) {
    TNumRaw r;
    TDecimal bound{};
    if (DecIsZero(b) || b.m_exp - 6 < k_decExpMin) {
        DecSetZero(bound);
    } else {
        bound = num::Abs(b);
        bound.m_exp -= 6;
    }
    return DecMagnitudeLessEq(a, bound);
}

// The minimum search. Returns k_rootRun when a sign change was found (x2, x4 bracket it).
int MinimumSearch(TRootState& s) {
    bool reflectionAllowed = true;
    int budget = 10;
    for (;;) {  // one pass
        s.Move(1, 2);
        TNumRaw r;
        TDecimal ratio = r.Div(s.F(4), r.Sub(s.F(2), s.F(4)));
        DecMin(NumConst(k_decConstFifty), ratio, ratio);
        if (ratio.m_kind == k_decKindNaN) ratio = NumConst(k_decConstFifty);
        TMinPass pass;
        pass.m_cand = r.Round(r.Sub(s.X(4), r.Mul(ratio, r.Sub(s.X(2), s.X(4)))));
        bool fresh = true;  // a secant or reflection candidate: placed, and resets the budget
        bool newPass = false;
        while (!newPass) {
            if (fresh) {
                if (!MinPlaceCandidate(s, pass.m_cand)) return MinEnd(s);
            }
            int st = NumRootMinStep(s, pass);
            if (st == k_minEnd) return MinEnd(s);
            if (st != k_rootRun) return st;
            if (fresh) budget = 10;
            fresh = false;
            if (ValuesOppositeSign(pass.m_value, s.F(4))) {
                s.Move(2, 4);
                s.X(4) = pass.m_cand;
                s.F(4) = pass.m_value;
                return k_rootRun;
            }
            if (DecMagnitudeLess(pass.m_value, s.F(4))) {
                s.Move(2, 4);
                s.X(4) = pass.m_cand;
                s.F(4) = pass.m_value;
                st = NumRootProgress(s, s.X(2), s.F(2), s.X(4), s.F(4));
                if (st != k_rootRun) return st;
                newPass = true;
                continue;
            }
            // A failure.
            if (reflectionAllowed) {
                reflectionAllowed = false;
                if (WithinMillionth(r.Sub(pass.m_cand, s.X(4)), s.X(4))) {
                    pass.m_cand = r.Round(r.Sub(r.Mul(NumConst(k_decConstTwo), s.X(4)), s.X(2)));
                    fresh = true;
                    continue;
                }
            }
            const TDecimal failed = pass.m_cand;
            const TDecimal failedValue = pass.m_value;
            s.X(5) = failed;
            s.F(5) = failedValue;
            st = NumRootProgress(s, s.X(4), s.F(4), s.X(5), s.F(5));
            if (st != k_rootRun) return st;
            TDecimal next{};
            if (--budget == 0) {
                TDecimal larger{};
                DecMax(num::Abs(s.X(2)), num::Abs(s.X(4)), larger);
                const TDecimal gap = num::Abs(r.Sub(s.X(2), failed));
                const TDecimal limit = r.Div(larger, NumPow10(2));
                if (DecLess(gap, limit)) return MinEnd(s);
                const TDecimal d2 = num::Abs(r.Sub(s.X(2), s.X(4)));
                const TDecimal df = num::Abs(r.Sub(failed, s.X(4)));
                const TDecimal& far = DecLess(df, d2) ? s.X(2) : failed;
                next = r.Round(r.Half(r.Add(s.X(4), far)));
            } else {
                next = NumRootVertexStep(s.X(2), s.F(2), s.X(4), s.F(4), failed, failedValue);
            }
            if (NumRootInside(next, s.X(2), s.X(5)) != 0 &&
                !NumRootMidpoint(s.X(2), s.X(5), next)) {
                return MinEnd(s);
            }
            if (DecEqual(next, s.X(4))) {
                TDecimal neighbour{};
                if (NumRootUlpStep(s.X(4), s.X(5), neighbour)) {
                    s.Move(1, 2);
                    s.Move(2, 4);
                    s.X(4) = failed;
                    s.F(4) = failedValue;
                    s.Flip();
                    reflectionAllowed = true;
                    newPass = true;
                    continue;
                }
                if (!NumRootMidpoint(s.X(2), s.X(4), next)) return MinEnd(s);
            }
            if (NumRootInside(next, s.X(2), s.X(4)) == 0) {
                // Behind x4: reverse, so that the candidate lies between x4 and x5 again.
                s.Move(2, 4);
                s.X(4) = failed;
                s.F(4) = failedValue;
                s.Flip();
            }
            pass.m_cand = next;
        }
    }
}

// ---- Bracketed search (values of opposite signs at x2 and x4) -----------------------------

bool OuterRatioAboveTwo(const TDecimal& end, const TDecimal& outer) {
    if (NumRootUndefined(outer)) return true;
    TNumRaw r;
    TDecimal q = r.Round(r.Div(end, outer));
    return DecGreater(q, NumConst(k_decConstTwo));
}

int AdjacentEnds(TRootState& s) {
    const bool root4 = DecMagnitudeGreaterEq(s.F(2), s.F(4));
    *s.m_root = root4 ? s.X(4) : s.X(2);
    *s.m_other = root4 ? s.X(2) : s.X(4);
    const bool pole = OuterRatioAboveTwo(s.F(2), s.F(1)) && OuterRatioAboveTwo(s.F(4), s.F(5));
    return pole ? k_numStatusPole : 0;
}

TDecimal BracketCandidate(TRootState& s, const TDecimal& mid) {
    if (NumRootShrinkTest(s)) return mid;
    TDecimal cand{};
    if (NumRootUndefined(s.F(1))) {
        TNumRaw r;
        cand = r.Round(r.Sub(s.X(4), r.Div(r.Mul(s.F(4), r.Sub(s.X(4), s.X(2))),
                                           r.Sub(s.F(4), s.F(2)))));
    } else {
        TNumRaw r;
        const bool rational =
            DecMagnitudeLessEq(r.Sub(s.X(1), s.X(2)), r.Sub(s.F(1), s.F(2))) &&
            DecMagnitudeLess(s.F(2), s.F(1));
        cand = rational ? NumRootRationalStep(s) : NumRootMullerStep(s);
    }
    const int where = NumRootInside(cand, s.X(2), s.X(4));
    if (where == 0) return cand;
    const bool passed2 = where == 1 || cand.m_kind == k_decKindNaN;
    NumRootUlpStep(passed2 ? s.X(2) : s.X(4), passed2 ? s.X(4) : s.X(2), cand);
    return cand;
}

int GapSearch(TRootState& s);

int BracketedSearch(TRootState& s) {
    for (;;) {
        int st = NumRootProgress(s, s.X(2), s.F(2), s.X(4), s.F(4));
        if (st != k_rootRun) return st;
        TDecimal mid{};
        if (!NumRootMidpoint(s.X(2), s.X(4), mid)) return AdjacentEnds(s);
        TDecimal cand = BracketCandidate(s, mid);
        NumRootSnapZero(cand, s.X(2), s.X(4));
        s.X(3) = cand;
        st = NumRootEvaluate(s, 3);
        if (st != k_rootRun) return st;
        if (NumRootUndefined(s.F(3))) {
            st = GapSearch(s);
            if (st != k_rootRun) return st;
            continue;
        }
        if (!ValuesOppositeSign(s.F(3), s.F(4))) s.Flip();
        s.Move(0, 1);
        s.Move(1, 2);
        s.Move(2, 3);
    }
}

// The candidate x3 was undefined between x2 and x4: search both sides of the gap for a sign
// change. Returns k_rootRun with a new bracket set up, or ends the search.
int GapSearch(TRootState& s) {
    s.Move(0, 1);
    s.Move(1, 2);
    s.Move(6, 5);
    s.Move(5, 4);
    s.Move(2, 3);
    s.Move(4, 3);
    int st = NumRootProgress(s, s.X(1), s.F(1), s.X(5), s.F(5));
    if (st != k_rootRun) return st;
    bool open[2] = {true, true};  // per raw side: 0 the side of x5 unmirrored, 1 mirrored
    for (;;) {
        const int side = s.m_mirror ? 1 : 0;
        if (!open[side]) {
            if (!open[1 - side]) {
                const bool root5 = DecMagnitudeGreaterEq(s.F(1), s.F(5));
                *s.m_root = root5 ? s.X(5) : s.X(1);
                *s.m_other = root5 ? s.X(1) : s.X(5);
                return k_numStatusGap;
            }
            s.Flip();
            continue;
        }
        TDecimal mid{};
        if (!NumRootMidpoint(s.X(4), s.X(5), mid)) {
            open[side] = false;
            continue;
        }
        s.X(3) = mid;
        st = NumRootEvaluate(s, 3);
        if (st != k_rootRun) return st;
        if (NumRootUndefined(s.F(3))) {
            s.Move(4, 3);
        } else if (!ValuesOppositeSign(s.F(3), s.F(5))) {
            s.Move(5, 3);
        } else {
            // A sign change between mid and x5: bracket it, the undefined point beside mid.
            s.Move(1, 4);
            s.Move(0, 4);
            s.Move(2, 3);
            s.Move(4, 5);
            s.Move(5, 6);
            return k_rootRun;
        }
        st = NumRootProgress(s, s.X(1), s.F(1), s.X(5), s.F(5));
        if (st != k_rootRun) return st;
        if (open[1 - side]) s.Flip();
    }
}

}  // namespace

TDecStatus NumSolveRoot(const TDecimal& guess1, const TDecimal& guess2, TNumFunc func,
                        TNumRootProgress progress, void* user, TDecimal& root, TDecimal& other) {
    DecSetZero(root);
    DecSetZero(other);
    TRootState s;
    s.m_func = func;
    s.m_progress = progress;
    s.m_user = user;
    s.m_root = &root;
    s.m_other = &other;
    int st = Start(s, guess1, guess2);
    if (st == k_rootRun) st = UndefinedSide(s);
    if (st == k_rootRun) st = EqualValues(s);
    if (st != k_rootRun) return st;
    if (DecMagnitudeGreaterEq(s.F(4), s.F(2))) s.Flip();
    if (!ValuesOppositeSign(s.F(2), s.F(4))) {
        st = MinimumSearch(s);
        if (st != k_rootRun) return st;
    }
    return BracketedSearch(s);
}
