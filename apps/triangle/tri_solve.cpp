// The triangle cases and the choice among them by the values given.
#include "apps/triangle/tri_solve.h"

#include <algorithm>
#include <array>
#include <bit>

#include "apps/triangle/tri_data.h"
#include "decimal/dec_real_func.h"
#include "decimal/num_value.h"

namespace {

using num::Lit;

constexpr TDecimal k_pi = Lit("3.14159265358979324");
constexpr TDecimal k_180 = Lit("180");
// Two values agree when they differ by at most this much, in their own unit (a side in its
// length, an angle in degrees or radians).
constexpr TDecimal k_tolerance = Lit("0.01");
// The angle sum may pass the half turn by the rounding of angles typed or computed to the
// last digit (three 12-digit thirds of pi), by no more.
constexpr TDecimal k_sumRounding = Lit("1E-10");

// A chain of raw steps that keeps the first failing status; values are rounded at the end.
struct TCalc {
    TDecStatus status = 0;
    int unit = 1;
    bool Ok() const { return status == 0 || status == 1; }
    TDecimal Keep(TDecStatus st, const TDecimal& r) {
        if (Ok() && !(st == 0 || st == 1)) status = st;
        return r;
    }
    TDecimal Add(const TDecimal& a, const TDecimal& b) {
        TDecimal r{};
        return Keep(DecAddSubRaw(a, b, r, false), r);
    }
    TDecimal Sub(const TDecimal& a, const TDecimal& b) {
        TDecimal r{};
        return Keep(DecAddSubRaw(a, b, r, true), r);
    }
    TDecimal Mul(const TDecimal& a, const TDecimal& b) {
        TDecimal r{};
        return Keep(DecMulRaw(a, b, r), r);
    }
    TDecimal Div(const TDecimal& a, const TDecimal& b) {
        TDecimal r{};
        return Keep(DecDivRaw(a, b, r), r);
    }
    TDecimal Sqrt(const TDecimal& x) {
        TDecimal r{};
        return Keep(DecSqrtRaw(x, r), r);
    }
    TDecimal Trig(const TDecimal& x, int selector) {
        TDecimal r{};
        return Keep(DecTrigKernel(x, r, selector, unit), r);
    }
    TDecimal Sin(const TDecimal& x) { return Trig(x, k_decTrigSin); }
    TDecimal Cos(const TDecimal& x) { return Trig(x, k_decTrigCos); }
    TDecimal Asin(const TDecimal& x) {
        TDecimal r{};
        return Keep(DecArcTrigKernel(x, r, k_decTrigSin, unit), r);
    }
    TDecimal Acos(const TDecimal& x) {
        TDecimal r{};
        return Keep(DecArcTrigKernel(x, r, k_decTrigCos, unit), r);
    }
    TDecimal H() const { return TriHalfTurn(unit); }
    // The rounded values of a finished chain.
    TDecStatus Finish(TDecimal* values, int n) {
        if (!Ok()) return status;
        for (int k = 0; k < n; ++k) DecNormalize(1, values[k]);
        return status;
    }
};

TDecimal Square(TCalc& c, const TDecimal& x) { return c.Mul(x, x); }

// (a² + b² − o²) / (2ab): the cosine of the angle opposite o.
TDecimal CosineOpposite(TCalc& c, const TDecimal& o, const TDecimal& a, const TDecimal& b) {
    TDecimal top = c.Sub(c.Add(Square(c, a), Square(c, b)), Square(c, o));
    return c.Div(top, c.Mul(num::k_two, c.Mul(a, b)));
}

bool Given(const TDecimal& d) { return d.m_kind == k_decKindPositive || d.m_kind == 3; }
int MaskBit(int cell) { return 1 << (5 - cell); }

bool Within(const TDecimal& a, const TDecimal& b, const TDecimal& tolerance) {
    return num::Le(num::Abs(num::Sub(a, b)), tolerance);
}

// The solvers of the table.
enum TSolver : std::uint8_t { k_none, k_sss, k_sas, k_asa, k_aas, k_ssa };

struct TRow {
    TSolver solver;
    std::int8_t in[3];  // the cells in the solver's order (SSA: s1, s2; its angle is s1's)
};

constexpr int A = k_triA, B = k_triB, C = k_triC, Al = k_triAlpha, Be = k_triBeta, De = k_triDelta;

// The case of every set of given values (index: the known mask).
constexpr std::array<TRow, 64> k_rows = [] {
    std::array<TRow, 64> t{};
    auto set = [&t](int k, TSolver s, int a, int b, int c) {
        t[k] = TRow{s, {std::int8_t(a), std::int8_t(b), std::int8_t(c)}};
    };
    set(11, k_aas, De, Be, C);
    set(13, k_aas, De, Al, C);
    set(14, k_asa, Al, C, Be);
    set(15, k_asa, Al, C, Be);
    set(19, k_aas, Be, De, B);
    set(21, k_asa, Al, B, De);
    set(22, k_aas, Be, Al, B);
    set(23, k_aas, Be, Al, B);
    set(25, k_ssa, C, B, -1);
    set(26, k_ssa, B, C, -1);
    set(27, k_ssa, B, C, -1);
    for (int k : {28, 29, 30, 31}) set(k, k_sas, B, Al, C);
    set(35, k_asa, Be, A, De);
    set(37, k_aas, Al, De, A);
    set(38, k_aas, Al, Be, A);
    set(39, k_aas, Al, Be, A);
    set(41, k_ssa, C, A, -1);
    set(42, k_sas, A, Be, C);
    set(43, k_sas, A, Be, C);
    for (int k : {44, 45, 46, 47}) set(k, k_ssa, A, C, -1);
    set(49, k_sas, A, De, B);
    set(50, k_ssa, B, A, -1);
    set(51, k_ssa, B, A, -1);
    for (int k : {52, 53, 54, 55}) set(k, k_ssa, A, B, -1);
    for (int k = 56; k < 64; ++k) set(k, k_sss, A, B, C);
    return t;
}();

int OtherAngle(int a, int b) { return Al + Be + De - a - b; }

// Runs the row's solver on the cells: full six-cell solutions (given inputs kept).
TDecStatus RunRow(const TRow& row, const TDecimal cells[6], int unit, TDecimal sol[2][6],
                  int& count) {
    count = 1;
    for (int s = 0; s < 2; ++s) std::copy(cells, cells + 6, sol[s]);
    const int p = row.in[0], q = row.in[1], r = row.in[2];
    TDecimal out[2][3];
    TDecStatus st = 0;
    switch (row.solver) {
        case k_sss:
            st = TriSSS(cells[A], cells[B], cells[C], unit, out[0]);
            sol[0][Al] = out[0][0];
            sol[0][Be] = out[0][1];
            sol[0][De] = out[0][2];
            break;
        case k_sas:  // p side, q angle, r side
            st = TriSAS(cells[p], cells[q], cells[r], unit, out[0]);
            sol[0][q - 3] = out[0][0];
            sol[0][p + 3] = out[0][1];
            sol[0][r + 3] = out[0][2];
            break;
        case k_asa: {  // p angle, q side, r angle
            st = TriASA(cells[p], cells[q], cells[r], unit, out[0]);
            sol[0][OtherAngle(p, r)] = out[0][0];
            sol[0][p - 3] = out[0][1];
            sol[0][r - 3] = out[0][2];
            break;
        }
        case k_aas: {  // p angle opposite side r, q angle
            st = TriAAS(cells[p], cells[q], cells[r], unit, out[0]);
            int third = OtherAngle(p, q);
            sol[0][third] = out[0][0];
            sol[0][q - 3] = out[0][1];
            sol[0][third - 3] = out[0][2];
            break;
        }
        case k_ssa: {  // p side opposite angle p + 3, q side
            st = TriSSA(cells[p], cells[q], cells[p + 3], unit, out, count);
            int third = OtherAngle(p + 3, q + 3);
            for (int s = 0; s < count; ++s) {
                sol[s][q + 3] = out[s][0];
                sol[s][third] = out[s][1];
                sol[s][third - 3] = out[s][2];
            }
            break;
        }
        default:
            return k_decStatusInvalidInput;
    }
    return st;
}

// The given values beyond the solver's inputs agree with the solution.
bool Consistent(const TDecimal cells[6], const TDecimal sol[6], int inputs) {
    for (int k = 0; k < 6; ++k) {
        if (!Given(cells[k]) || (inputs & MaskBit(k))) continue;
        if (!Within(sol[k], cells[k], k_tolerance)) return false;
    }
    return true;
}

// Whether two solutions agree in every cell.
bool Same(const TDecimal a[6], const TDecimal b[6]) {
    for (int k = 0; k < 6; ++k)
        if (!Within(a[k], b[k], k_tolerance)) return false;
    return true;
}

int InputMask(const TRow& row) {
    int mask = 0;
    for (int k = 0; k < 3; ++k)
        if (row.in[k] >= 0) mask |= MaskBit(row.in[k]);
    if (row.solver == k_ssa) mask |= MaskBit(row.in[0] + 3);
    return mask;
}

}  // namespace

int TriAngleUnit(int angleMode) { return angleMode == 0 ? 0 : 1; }

TDecimal TriHalfTurn(int unit) { return unit == 0 ? k_pi : k_180; }

TDecStatus TriSSS(const TDecimal& s1, const TDecimal& s2, const TDecimal& s3, int unit,
                  TDecimal out[3]) {
    TCalc c;
    c.unit = unit;
    if (num::Eq(s1, s2) && num::Eq(s2, s3)) {
        TDecimal third = c.Div(c.H(), Lit("3"));
        out[0] = out[1] = out[2] = third;
    } else {
        out[0] = c.Acos(CosineOpposite(c, s1, s2, s3));
        out[1] = c.Acos(CosineOpposite(c, s2, s1, s3));
        out[2] = c.Acos(CosineOpposite(c, s3, s1, s2));
    }
    return c.Finish(out, 3);
}

TDecStatus TriSAS(const TDecimal& s1, const TDecimal& theta, const TDecimal& s2, int unit,
                  TDecimal out[3]) {
    TCalc c;
    c.unit = unit;
    TDecimal cross = c.Mul(num::k_two, c.Mul(c.Mul(s1, s2), c.Cos(theta)));
    TDecimal t = c.Sqrt(c.Sub(c.Add(Square(c, s1), Square(c, s2)), cross));
    out[0] = t;
    out[1] = c.Acos(CosineOpposite(c, s1, t, s2));
    out[2] = c.Sub(c.Sub(c.H(), theta), out[1]);
    return c.Finish(out, 3);
}

TDecStatus TriASA(const TDecimal& theta1, const TDecimal& s, const TDecimal& theta2, int unit,
                  TDecimal out[3]) {
    TCalc c;
    c.unit = unit;
    TDecimal theta3 = c.Sub(c.Sub(c.H(), theta1), theta2);
    TDecimal sin3 = c.Sin(theta3);
    out[0] = theta3;
    out[1] = c.Div(c.Mul(s, c.Sin(theta1)), sin3);
    out[2] = c.Div(c.Mul(s, c.Sin(theta2)), sin3);
    return c.Finish(out, 3);
}

TDecStatus TriAAS(const TDecimal& theta1, const TDecimal& theta2, const TDecimal& s, int unit,
                  TDecimal out[3]) {
    TCalc c;
    c.unit = unit;
    TDecimal theta3 = c.Sub(c.Sub(c.H(), theta1), theta2);
    TDecimal sin1 = c.Sin(theta1);
    out[0] = theta3;
    out[1] = c.Div(c.Mul(s, c.Sin(theta2)), sin1);
    out[2] = c.Div(c.Mul(s, c.Sin(theta3)), sin1);
    return c.Finish(out, 3);
}

TDecStatus TriSSA(const TDecimal& s1, const TDecimal& s2, const TDecimal& theta, int unit,
                  TDecimal out[2][3], int& count) {
    TCalc c;
    c.unit = unit;
    count = 1;
    const TDecimal H = c.H();
    // The side opposite a right or obtuse angle is the longest: no triangle otherwise (the
    // arithmetic below would report a negative angle and side as a solution).
    if (num::Ge(theta, num::Half(H)) && num::Le(s1, s2)) return k_decStatusUndefinedResult;
    const TDecimal sinTheta = c.Sin(theta);
    auto one = [&](const TDecimal& sine, TDecimal r[3]) {
        r[0] = c.Asin(sine);
        r[1] = c.Sub(c.Sub(H, theta), r[0]);
        r[2] = c.Div(c.Mul(s1, c.Sin(r[1])), sinTheta);
    };
    if (num::Le(s2, s1)) {
        one(c.Div(c.Mul(s2, sinTheta), s1), out[0]);
        return c.Finish(out[0], 3);
    }
    const TDecimal h = c.Mul(s2, sinTheta);
    if (!c.Ok()) return c.status;
    if (Within(s1, h, k_tolerance)) {
        TDecimal sine = c.Div(h, s1);
        if (num::Gt(num::Abs(sine), num::k_one))
            sine = num::IsNeg(sine) ? num::k_minusOne : num::k_one;
        one(sine, out[0]);
        return c.Finish(out[0], 3);
    }
    if (num::Lt(s1, h)) return k_decStatusUndefinedResult;
    one(c.Div(h, s1), out[0]);
    TDecimal phi2 = c.Sub(H, out[0][0]);
    out[1][0] = phi2;
    out[1][1] = c.Sub(c.Sub(H, phi2), theta);
    out[1][2] = c.Div(c.Mul(s1, c.Sin(out[1][1])), sinTheta);
    count = 2;
    TDecStatus st = c.Finish(out[0], 3);
    if (c.Ok()) c.Finish(out[1], 3);
    return st;
}

int TriSolve(TDecimal cells[6], bool rect, int unit, TTriangleResult& result) {
    result.two = 0;
    result.mask = 0;
    const TDecimal H = TriHalfTurn(unit);
    if (rect) cells[De] = num::Half(H);
    int known = 0;
    for (int k = 0; k < 6; ++k)
        if (Given(cells[k])) known |= MaskBit(k);
    if (known & 7) {
        TDecimal sum = num::k_zero;
        for (int k = Al; k <= De; ++k)
            if (Given(cells[k])) sum = num::Add(sum, cells[k]);
        // Angles typed or computed to the last digit may pass the half turn by a rounding.
        DecNormalize(1, sum);
        if (num::Gt(sum, num::Add(H, num::Mul(H, k_sumRounding)))) return k_triSumTooLarge;
    }
    if ((known & 56) == 56 && num::IsZero(cells[A]) && num::IsZero(cells[B]) &&
        num::IsZero(cells[C]))
        return k_triInfinite;
    if (std::popcount(unsigned(known)) < 3) return k_triNotEnough;
    if (known == 7) return k_triNoSide;
    const TRow& row = k_rows[known];
    TDecimal sol[2][6];
    int count = 1;
    TDecStatus st = RunRow(row, cells, unit, sol, count);
    if (!DecStatusOk(st)) return k_triNoSolution;
    const int inputs = InputMask(row);
    bool first = Consistent(cells, sol[0], inputs);
    bool second = count == 2 && Consistent(cells, sol[1], inputs);
    const bool checked = (known & ~inputs) != 0;
    if (!first && !second) return k_triNoSolution;
    if (!first) std::copy(sol[1], sol[1] + 6, sol[0]);
    // A row with checks keeps the solution they agree with; two that agree are one.
    if (count == 2 && !checked && !Same(sol[0], sol[1])) result.two = 1;
    result.mask = std::uint32_t(~known & 63);
    int n = 0;
    for (int s = 0; s < (result.two ? 2 : 1); ++s)
        for (int k = 0; k < 6; ++k)
            if (result.mask & MaskBit(k)) result.values[n++] = sol[s][k];
    for (int k = 0; k < 6; ++k)
        if (result.mask & MaskBit(k)) cells[k] = sol[0][k];
    return k_triSolved;
}

int TriResultValues(const TTriangleResult& result, int second, TDecimal* out) {
    int n = std::popcount(result.mask & 63u);
    int from = second && result.two ? n : 0;
    for (int k = 0; k < n; ++k) out[k] = result.values[from + k];
    return n;
}
