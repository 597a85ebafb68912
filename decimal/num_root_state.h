// The root finder's search state and its step routines, shared by the search phases.
// Seven points x0..x6 with their values; the direction flag mirrors every index i to 6 - i
// so that one piece of code searches either way (X(i), F(i) are the mirrored slots).
#pragma once

#include "decimal/num_solve.h"

// A step's result: keep searching, or end with a status (outputs already written).
inline constexpr int k_rootRun = -1;

struct TRootState {
    TDecimal m_x[7]{};
    TDecimal m_f[7]{};
    TNumFunc m_func = nullptr;
    TNumRootProgress m_progress = nullptr;
    void* m_user = nullptr;
    TDecimal* m_root = nullptr;
    TDecimal* m_other = nullptr;
    int32_t m_count = 0;        // progress calls made
    int32_t m_evaluations = 0;  // function calls made (capped)
    bool m_mirror = false;

    TDecimal& X(int i) { return m_x[m_mirror ? 6 - i : i]; }
    TDecimal& F(int i) { return m_f[m_mirror ? 6 - i : i]; }
    void Flip() { m_mirror = !m_mirror; }
    // Point and value of slot `from` into slot `to` (mirrored indices).
    void Move(int to, int from) {
        X(to) = X(from);
        F(to) = F(from);
    }
    // Ends the search with the raw pair x2, x4 as root and other.
    int EndWithPair(TDecStatus status) {
        *m_root = m_x[2];
        *m_other = m_x[4];
        return status;
    }
};

// The undefined-value marker and its test.
bool NumRootUndefined(const TDecimal& f);
// Evaluates f at X(i) into F(i); a zero value ends the search with status 0, reaching the
// evaluation cap with status 39.
int NumRootEvaluate(TRootState& s, int i);
// Calls the progress callback with the two points (sorted) and their values: 30 or k_rootRun.
int NumRootProgress(TRootState& s, const TDecimal& p, const TDecimal& fp, const TDecimal& q,
                    const TDecimal& fq);
// The midpoint of p and q; false when there is no representable point strictly between.
bool NumRootMidpoint(const TDecimal& p, const TDecimal& q, TDecimal& out);
// The neighbour of p one unit in the 12th digit toward q; false when p = q or it is q.
bool NumRootUlpStep(const TDecimal& p, const TDecimal& q, TDecimal& out);
// 0 when c lies strictly between p and q; 1 when it lies at or beyond p, 2 at or beyond q.
int NumRootInside(const TDecimal& c, const TDecimal& p, const TDecimal& q);
// Snaps a tiny candidate to 0 when 0 lies strictly between the enclosing points p and q.
void NumRootSnapZero(TDecimal& c, const TDecimal& p, const TDecimal& q);
TDecimal NumRootHalve(const TDecimal& x);
// Interpolation candidates from the mirrored points (rounded).
TDecimal NumRootRationalStep(TRootState& s);
TDecimal NumRootMullerStep(TRootState& s);
TDecimal NumRootVertexStep(const TDecimal& xa, const TDecimal& fa, const TDecimal& xb,
                           const TDecimal& fb, const TDecimal& xc, const TDecimal& fc);
bool NumRootShrinkTest(TRootState& s);
